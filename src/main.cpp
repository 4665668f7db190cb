// Korvanta: starts the application object and runs the message loop.
#include <QApplication>
#include <clocale>

#include "Programmaufbau.h"
#include "app/ui/DirectInputQt.h"
#include "app/ui/TessarundApp.h"
#include "platform/ui/Uebersetzung.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  // Qt takes the user's locale for the C library too; files, peers and number
  // fields here all speak the decimal point, so numbers stay in the C form.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("Korvanta"));
  LadeQtUebersetzungen();
  // The scene views and the preview read mouse and keyboard from these tables.
  InstalliereDirectInput();
  RegistriereFenster();
  CTessarundApp app;
  for (int i = 1; i < argc; ++i) app.argumente.emplace_back(argv[i]);
  if (!app.InitInstance()) {
    app.ExitInstance();
    return 1;
  }
  const int rc = QApplication::exec();
  app.ExitInstance();
  return rc;
}
