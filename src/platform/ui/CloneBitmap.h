#pragma once
// A bitmap held as a 32-bit copy of another, which can replace one colour
// and make an icon with one colour transparent (the colour swatches).
#include <QIcon>
#include <QImage>

class CCloneBitmap {
 public:
  // A 32-bit copy of the source; false for an empty source.
  bool Clone(const QImage& quelle);
  // Every pixel equal to key (red, green, blue) becomes value; 1, or 0 when
  // no copy is held.
  int ReplaceColor(QRgb key, QRgb value);
  // A 16 x 16 icon of the copy's first 16 x 16 pixels, key transparent; a
  // null icon when no copy is held.
  QIcon MakeIcon(QRgb key) const;
  const QImage& Bild() const { return m_bild; }

 private:
  QImage m_bild;
};
