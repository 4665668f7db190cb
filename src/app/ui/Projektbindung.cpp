/*
 * Adapts documents and main window to what the project code works with. Dokumentanbindung picks a
 * document template by its Fensterart value and hands out its StationDocs wrapped as
 * projekt::Programmdokument; Leistenanbindung saves and restores the layout of the bars in
 * m_fenster.
 */
#include "app/ui/Projektbindung.h"

#include <QByteArray>
#include <QMainWindow>

#include "platform/ui/BarState.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/StationDoc.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

namespace {

// Holds only a reference, so the document must outlive its wrapper.
class Stationsprogramm final : public projekt::Programmdokument {
 public:
  explicit Stationsprogramm(StationDoc& doc) : m_doc(doc) {}
  int Station() const override { return m_doc.Station; }
  // A robot number is reported for robot editor documents alone; other kinds give -1.
  int Roboter() const override { return m_doc.Art() == Fensterart::RoboterEditor ? m_doc.Roboter : -1; }
  std::string Pfad() const override { return m_doc.GetPathName(); }
  void SetzePfad(const std::string& pfad) override { m_doc.SetPathName(pfad); }
  bool IstGeaendert() const override { return m_doc.IsModified(); }
  void SetzeGeaendert(bool geaendert) override { m_doc.SetModifiedFlag(geaendert); }
  bool Speichere(const std::string& pfad) override {
    if (!m_doc.OnSaveDocument(pfad)) return false;
    // Reached only after a successful save, so a failed one leaves the modified flag as it was.
    m_doc.SetModifiedFlag(false);
    return true;
  }
  void SetzeTitel(const std::string& titel) override {
    CView* v = m_doc.GetFirstView();
    if (CFrameWnd* f = v != nullptr ? v->GetParentFrame() : nullptr) f->SetWindowText(titel);
  }

 private:
  StationDoc& m_doc;
};

}  // namespace

std::vector<projekt::Programmdokument*> Dokumentanbindung::Von(int vorlage) {
  // Destroys the wrappers of the previous call, whichever template it was for: pointers from
  // StlDokumente() dangle once RoboterDokumente() runs, and the other way round.
  m_huellen.clear();
  std::vector<projekt::Programmdokument*> r;
  CWinApp* app = AfxGetApp();
  CDocTemplate* t = app != nullptr ? app->GetDocTemplate(static_cast<std::size_t>(vorlage)) : nullptr;
  if (t == nullptr) return r;
  for (const auto& d : t->Documents())
    if (auto* doc = dynamic_cast<StationDoc*>(d.get())) {
      // m_huellen owns the wrapper; the returned list carries bare pointers that callers must not
      // delete.
      m_huellen.push_back(std::make_unique<Stationsprogramm>(*doc));
      r.push_back(m_huellen.back().get());
    }
  return r;
}

std::vector<projekt::Programmdokument*> Dokumentanbindung::StlDokumente() {
  return Von(static_cast<int>(Fensterart::SpsEditor));
}

std::vector<projekt::Programmdokument*> Dokumentanbindung::RoboterDokumente() {
  return Von(static_cast<int>(Fensterart::RoboterEditor));
}

void Leistenanbindung::SpeicherLeistengroessen(const std::string& sektion) { SaveBarState(m_fenster, sektion); }

void Leistenanbindung::LadeLeistengroessen(const std::string& sektion) { LoadBarState(m_fenster, sektion); }

std::string Leistenanbindung::Dockzustand() {
  const QByteArray zustand = m_fenster.saveState();
  // The state is binary and may contain zero bytes, so the length is passed explicitly.
  return std::string(zustand.constData(), static_cast<std::size_t>(zustand.size()));
}

bool Leistenanbindung::WendeDockzustandAn(const std::string& daten) {
  return m_fenster.restoreState(QByteArray(daten.data(), static_cast<qsizetype>(daten.size())));
}
