#pragma once
// The robot program editor's view: eight program editors of which the
// current one is shown, the run of the programs on the run timer (14), the
// exchange with the controller emulation through the line buffer (15), the
// value display, find, replace, renumbering and printing. The link and
// port boxes it shows and reads are the frame's.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Roboterdaten.h"
#include "platform/ui/TimerHost.h"
#include "platform/ui/View.h"
#include "robotlang/Programmlauf.h"
#include "robotops/Roboterprogrammdatei.h"
#include "robotops/Verbindungswahl.h"

class CRoboterFrm;
class CRoboterDoc;
class QMenu;
class QPrinter;

class RoboterView : public CView, public CTimerHost, public RoboterVerbindungsansicht {
 public:
  static constexpr int Lauftimer = 14;
  static constexpr int Puffertimer = 15;
  static constexpr int Taktzeit = 25;
  static constexpr int Textgrenze = 64000;
  static constexpr int Zeilengrenze = 255;  // what the translator gets of a line

  RoboterView();
  ~RoboterView() override;

  QWidget* CreateViewWidget() override;
  void OnInitialUpdate() override;
  void OnTimer(int id) override;
  // Joins the programs and saves the file when they changed; the frame
  // calls it before it destroys the view.
  void OnDestroy();

  void ZeigeVerbindungswahl(const RoboterVerbindungswahl& wahl) override;
  bool LiesVerbindungswahl(std::string& verbindung, std::string& port) const override;
  QComboBox* Verbindungsauswahl() const;
  QComboBox* Portauswahl() const;

  // The robot of this editor (set by the opener) and its run.
  void SetzeRoboter(Roboterdaten* roboter);
  Roboterdaten* Roboter() const { return m_roboter; }
  CProgrammlauf& Lauf() { return m_lauf; }
  CRoboterDoc* Dokument() const;
  CRoboterFrm* Rahmen() const;

  // The editors' texts into the run core, then translate all.
  void ErstelleMetacode();
  // "Parse Programm": nothing while the run is on.
  void PruefeProgramme();

  QPlainTextEdit* Editor(int programm) const;
  int AktuellesProgramm() const { return m_lauf.AktuellesProgramm(); }
  // Shows program p (0..7) filling the view.
  void ZeigeProgramm(int programm);
  // Texts and names of the eight programs as the file holds them.
  Programmtexte Programmtexte_() const;
  void SetzeProgrammtext(int programm, const std::string& text);
  const Programmtexte& Namen() const { return m_namen; }
  // Splits the document's program text into the editors.
  void LadeDokument();

  // Status pane 0: "Zeile %d von %d" of editor e; pane 1: the value of the
  // selected variable or "Keine Meldungen".
  void ZeigeZeile(int editor);
  void ZeigeWert(int editor);
  // The text for pane 1 of a selection; nothing when it shows no value.
  std::optional<std::string> Werttext(const std::string& auswahl, int editor);

  // Find, replace, renumbering and printing on the current program.
  void Suche();
  void SucheWeiter();
  void Ersetze();
  void NummeriereNeu();
  void Drucke();
  // Prints the current program on a prepared printer; false when a page fails.
  bool DruckeAuf(QPrinter& drucker);
  std::string Suchtext;

  // The edit context menu (built for the current editor).
  QMenu* BaueKontextmenue();

  // The print dialog: false cancels. Tests put a PDF printer in its place.
  static std::function<bool(QPrinter&)>& Druckdialog();

 private:
  void Befehle();
  void Bearbeite(int id);
  int Editorindex(const QObject* o) const;
  std::vector<std::string> Zeilen(int programm) const;
  void Programmschritt();
  void Pufferaustausch();
  void Status(int pane, const std::string& text);
  bool Angezeigt() const;
  std::string Robotername() const;
  void Finde(int anfang);

  CProgrammlauf m_lauf;
  Roboterdaten* m_roboter = nullptr;
  Programmtexte m_namen;
  // Each editor's text as loaded; an editor left unchanged saves it as it was.
  Programmtexte m_geladen;
  std::array<QPointer<QPlainTextEdit>, RoboterProgramme> m_editoren;
  QPointer<QStackedWidget> m_stapel;
  bool m_laedt = false;
  bool m_gesichert = false;
  bool m_imTakt = false;
  bool m_liefVorher = false;
  std::string m_status;
};

using CRoboterView = RoboterView;
