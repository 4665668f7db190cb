/*
 * Presents the open StationDoc documents of a document template as projekt::Programmdokument
 * objects. Von wraps each one in a Stationsprogramm that forwards to the document, and the two
 * public lists differ only in template and wrapper store.
 */
#include "app/ui/Dokumentanbindung.h"

#include "platform/ui/DocTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/StationDoc.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

namespace {

class Stationsprogramm final : public projekt::Programmdokument {
 public:
  explicit Stationsprogramm(StationDoc& doc) : m_doc(doc) {}
  int Station() const override { return m_doc.Station; }
  int Roboter() const override { return m_doc.Art() == Fensterart::RoboterEditor ? m_doc.Roboter : -1; }
  std::string Pfad() const override { return m_doc.GetPathName(); }
  void SetzePfad(const std::string& pfad) override { m_doc.SetPathName(pfad, true); }
  bool IstGeaendert() const override { return m_doc.IsModified(); }
  void SetzeGeaendert(bool geaendert) override { m_doc.SetModifiedFlag(geaendert); }
  // The modified flag is cleared only after a successful save.
  bool Speichere(const std::string& pfad) override {
    if (!m_doc.OnSaveDocument(pfad)) return false;
    m_doc.SetModifiedFlag(false);
    return true;
  }
  void SetzeTitel(const std::string& titel) override {
    // The title goes to the frame of the first view; without a view or frame nothing happens.
    CView* v = m_doc.GetFirstView();
    if (CFrameWnd* f = v != nullptr ? v->GetParentFrame() : nullptr) f->SetWindowText(titel);
  }

 private:
  StationDoc& m_doc;
};

}  // namespace

// huellen owns the wrappers and the result only points to them, so the pointers last until the
// next call with the same store.
std::vector<projekt::Programmdokument*> Dokumentanbindung::Von(int vorlage, Huellen& huellen) {
  huellen.clear();
  std::vector<projekt::Programmdokument*> r;
  CWinApp* app = AfxGetApp();
  CDocTemplate* t = app != nullptr ? app->GetDocTemplate(static_cast<std::size_t>(vorlage)) : nullptr;
  if (t == nullptr) return r;
  for (const auto& d : t->Documents())
    if (auto* doc = dynamic_cast<StationDoc*>(d.get())) {
      huellen.push_back(std::make_unique<Stationsprogramm>(*doc));
      r.push_back(huellen.back().get());
    }
  return r;
}

std::vector<projekt::Programmdokument*> Dokumentanbindung::StlDokumente() {
  // The Fensterart value doubles as the template index. Separate stores keep this list valid while
  // RoboterDokumente is called.
  return Von(static_cast<int>(Fensterart::SpsEditor), m_stl);
}

std::vector<projekt::Programmdokument*> Dokumentanbindung::RoboterDokumente() {
  return Von(static_cast<int>(Fensterart::RoboterEditor), m_roboter);
}
