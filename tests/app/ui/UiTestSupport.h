#pragma once
// Screenshots of the widgets under test, written only when the folder is
// named in KORVANTA_SHOT_DIR (kept out of the repository).
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

inline void SpeichereBild(QWidget* w, const char* name) {
  const char* ordner = std::getenv("KORVANTA_SHOT_DIR");
  if (ordner == nullptr || w == nullptr) return;
  QApplication::processEvents();
  w->grab().save(QDir(QString::fromLocal8Bit(ordner)).filePath(QString::fromLatin1(name)));
}
