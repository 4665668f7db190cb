/*
 * Passes docking requests of the project files on to the main window. The dock state is binary, so
 * it is copied by length in both directions and zero bytes inside it survive.
 */
#include "app/ui/Leistenanbindung.h"

#include <QByteArray>
#include <QMainWindow>

#include "platform/ui/BarState.h"

void Leistenanbindung::SpeicherLeistengroessen(const std::string& sektion) { SaveBarState(m_fenster, sektion); }

void Leistenanbindung::LadeLeistengroessen(const std::string& sektion) { LoadBarState(m_fenster, sektion); }

std::string Leistenanbindung::Dockzustand() {
  const QByteArray zustand = m_fenster.saveState();
  return std::string(zustand.constData(), static_cast<std::size_t>(zustand.size()));
}

bool Leistenanbindung::WendeDockzustandAn(const std::string& daten) {
  return m_fenster.restoreState(QByteArray(daten.data(), static_cast<qsizetype>(daten.size())));
}
