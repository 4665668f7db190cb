#pragma once
// Driving the robot dialogs in a real window: answering a modal dialog that
// an action opens, and screenshots in the temporary folder
// ("korvanta-roboterdialoge").
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

namespace dialogtest {

inline std::filesystem::path Bildordner() {
  const auto o = std::filesystem::temp_directory_path() / "korvanta-roboterdialoge";
  std::filesystem::create_directories(o);
  return o;
}

inline void Foto(QWidget& w, const std::string& name) {
  QApplication::processEvents();
  const QImage bild = w.grab().toImage();
  ASSERT_FALSE(bild.isNull());
  EXPECT_TRUE(bild.save(QString::fromStdString((Bildordner() / (name + ".png")).string())));
}

template <class D>
void Versuche(std::function<void(D&)> f, int rest) {
  if (auto* d = dynamic_cast<D*>(QApplication::activeModalWidget()); d != nullptr && d->isVisible()) {
    f(*d);
    return;
  }
  if (rest > 0) QTimer::singleShot(20, [f, rest] { Versuche<D>(f, rest - 1); });
}

// Runs f on the next modal dialog of type D once it is shown; f must close it.
template <class D>
void ImDialog(std::function<void(D&)> f) {
  QTimer::singleShot(0, [f] { Versuche<D>(f, 100); });
}

}  // namespace dialogtest
