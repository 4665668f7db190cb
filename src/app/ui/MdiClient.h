#pragma once
// The MDI area behind the station windows: a background colour, else a
// bitmap tiled from the top-left corner, else the area's own background.
#include <QImage>
#include <QMdiArea>
#include <QPointer>

// The program's bitmaps by resource id; a null image for an unknown id.
QImage LadeBitmapRessource(int id);

inline constexpr int MdiHintergrundRessource = 277;

class CMdiClient {
 public:
  explicit CMdiClient(QMdiArea* area);

  // Replaces the bitmap; an unknown id leaves none. False when there is none.
  bool SetzeBitmap(int ressource);
  // 0xRRGGBB, or -1 for none (the bitmap, if any, shows again).
  void SetzeFarbe(int rgb);
  bool HatBitmap() const { return !m_bitmap.isNull(); }
  int Farbe() const { return m_farbe; }
  const QImage& Bitmap() const { return m_bitmap; }
  // "Überlappend": the windows stepped down from the top-left corner, each
  // as large as the area allows and never smaller than its content needs.
  void Ueberlappend();
  // "Nebeneinander": every window, minimised ones restored, in a grid that
  // fills the area; none reaches outside it, the main window keeps its size.
  void Nebeneinander();
  // "Symbole anordnen": the minimised windows in a row along the bottom edge.
  void SymboleAnordnen();

 private:
  void Anwenden();

  QPointer<QMdiArea> m_area;
  QImage m_bitmap;
  int m_farbe = -1;
};
