/*
 * Supplies the GL renderer with text and image pixels by way of Qt. Text is drawn into an 8-bit
 * coverage image and copied out without row padding; image files are decoded to tightly packed
 * RGBA bytes. Both are registered by one install function, which also sets up the GL textures.
 */
#include "simwindow/ui/QtRasterung.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "platform/gl/GlDevice.h"

namespace {

QFont Schrift(const std::string& face, int hoehe, int gewicht) {
  QFont f(QString::fromStdString(face));
  f.setPixelSize(hoehe);
  // Weights from 700 up become bold and the rest normal, so 600 is drawn as normal.
  f.setWeight(gewicht >= 700 ? QFont::Bold : QFont::Normal);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

class QtTextrasterer final : public Textrasterer {
 public:
  bool Rastere(const std::string& face, int hoehe, int gewicht, const std::string& text, Textbild& bild) override {
    // Heights outside 1 to 512 pixels are refused and bild stays untouched.
    if (hoehe <= 0 || hoehe > 512) return false;
    const QFont f = Schrift(face, hoehe, gewicht);
    const QFontMetrics m(f);
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Empty text has no advance; the minimum of 1 keeps the image from being null.
    const int w = std::max(1, m.horizontalAdvance(s));
    const int h = std::max(1, m.height());
    QImage img(w, h, QImage::Format_Alpha8);
    // A new QImage has undefined contents, so the coverage starts at 0.
    img.fill(0);
    {
      // The block ends the painter before the pixels are read.
      QPainter p(&img);
      p.setFont(f);
      p.setPen(Qt::black);
      // drawText takes the baseline, so the ascent puts the top of the line at row 0.
      p.drawText(0, m.ascent(), s);
    }
    bild.Breite = w;
    bild.Hoehe = h;
    bild.Deckung.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Copied row by row because QImage aligns rows to 4 bytes: at a width of 5 each row occupies 8
    // bytes, of which 5 are wanted.
    for (int y = 0; y < h; ++y)
      std::memcpy(&bild.Deckung[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)], img.constScanLine(y),
                  static_cast<std::size_t>(w));
    return true;
  }
};

bool DecodiereBild(const char* datei, int& breite, int& hoehe, std::vector<std::uint8_t>& rgba) {
  QImage img;
  if (!img.load(QString::fromUtf8(datei))) return false;
  // Brings every source format to four bytes per pixel in the order R, G, B, A, which the row size
  // below relies on.
  img = img.convertToFormat(QImage::Format_RGBA8888);
  breite = img.width();
  hoehe = img.height();
  if (breite <= 0 || hoehe <= 0) return false;
  const std::size_t zeile = static_cast<std::size_t>(breite) * 4;
  rgba.resize(zeile * static_cast<std::size_t>(hoehe));
  for (int y = 0; y < hoehe; ++y) std::memcpy(&rgba[zeile * static_cast<std::size_t>(y)], img.constScanLine(y), zeile);
  return true;
}

}  // namespace

void InstalliereQtRasterung() {
  // A rasteriser already set is kept, so repeated calls do not replace it.
  if (AktuellerTextrasterer() == nullptr) SetzeTextrasterer(std::make_shared<QtTextrasterer>());
  SetzeBilddecoder(&DecodiereBild);
  InstalliereGlTexturen();
}

std::string AufgeloesteSchrift(const std::string& face) {
  // Asks with a bold 20-pixel font, so the family reported is the one matched for that request.
  return QFontInfo(Schrift(face, 20, 700)).family().toStdString();
}
