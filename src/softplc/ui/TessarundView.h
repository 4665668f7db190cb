#pragma once
// The STL editor view of one station: the program text coloured line by
// line by the compiler as the caret leaves a line, the FC 105 call template,
// the status panes, printing, and the station's soft PLC run driver.

#include <QMetaObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "softplc/SoftPlcServices.h"
#include "softplc/SpsLauf.h"
#include "softplc/ui/StlEditorFeld.h"

class CChildFrame;
class CDebugView;
class CTessarundDoc;
class StlCompiler;
class QPrinter;

class CTessarundView : public CView, public SpsLaufUmfeld, public StlFeldEreignisse {
 public:
  static constexpr int BefehlEinfuegen = 57637;
  static constexpr int BefehlDrucken = 57607;
  // What typing CALLFC105 puts in place of the line.
  static const char* const FC105Vorlage;

  CTessarundView();
  ~CTessarundView() override;

  QWidget* CreateViewWidget() override;
  void OnInitialUpdate() override;
  // The shell handed over a new program text (in the document's Inhalt).
  void OnUpdate() override;

  // Lets go of the document's model and the control (the frame goes).
  void Trenne();

  StlEditorFeld* Feld() const { return m_feld; }
  CTessarundDoc* Dokument() const;
  SpsLauf* Lauf() const { return m_lauf.get(); }
  CDebugView* Debugansicht() const { return m_debug; }
  int GemerkteZeile() const { return m_gemerkteZeile; }

  // The commands.
  void OnParseProgramm();
  void OnEinfuegen();
  // Prints the listing on a printer that is set up already.
  bool DruckeAuf(QPrinter& drucker);

  // Soft-PLC run driver and executor side.
  bool GeneriereProgrammcode() override;
  void merkeAnsicht(int& ersteZeile, int& auswahlAnfang, int& auswahlEnde) override;
  void stelleAnsichtWiederHer(int ersteZeile, int auswahlAnfang, int auswahlEnde) override;
  void setzeNurLesen(bool nurLesen) override;
  void aktiviereParseKnopf(bool aktiv) override;
  void zeigeStatustext(const std::string& text) override;
  void setzeWarteCursor(bool warten) override;
  bool dokumentGeaendert() const override;
  void setzeDokumentGeaendert(bool geaendert) override;
  void debugAnsichtLoeschen() override;
  int ersteSichtbareZeile() const override;
  int formatUnterkante() const override;
  StlStatusAnzeige* statusAnzeige() override;
  void statusAnzeigeNeuZeichnen() override;
  void ausgaengeGeschrieben(int station) override;
  // Called after a cycle wrote a station's outputs (the program lets the
  // station's I/O monitor bar read them).
  static std::function<void(int station)> NachAusgaengen;

  // The control's events.
  void VorTaste(QKeyEvent* e) override;
  void NachTaste(QKeyEvent* e) override;
  void TasteLos(QKeyEvent* e) override;
  void MausGedrueckt() override;
  void FokusErhalten() override;
  void Kontextmenue(const QPoint& globalPos) override;
  void Gerollt() override;

 private:
  CChildFrame* Rahmen() const;
  // The run driver of the document's station, made once the station is known.
  void SichereLauf();
  StlTextModell* Modell() const;
  StlCompiler* Compiler();
  void Statuszeile();
  void ParseZeile(int zeile);
  bool FC105Vorlageeinfuegen(int g);
  void TextGeaendert(int pos, int entfernt, int hinzu);
  void ModellGeaendert(int zeile);
  void SpiegleZeile(int zeile);
  void SpiegleGesammelte();

  QPointer<StlEditorFeld> m_feld;
  QMetaObject::Connection m_textverbindung;
  CDebugView* m_debug = nullptr;
  StlTextModell* m_modell = nullptr;
  std::unique_ptr<SpsLauf> m_lauf;
  StlProgrammUmfeld m_umfeld;
  std::unique_ptr<StlCompiler> m_compiler;
  int m_compilerStation = -1;
  int m_laufStation = -1;
  int m_gemerkteZeile = 0;
  int m_zeileVorTaste = 0;
  bool m_shift = false;
  bool m_ersterFokus = true;
  // Lines the compiler rewrote while it went through many of them; they
  // reach the control together at the end.
  bool m_vieleZeilen = false;
  std::vector<int> m_gesammelt;
  bool m_spiegelt = false;    // the model's change is being put into the control
  bool m_uebernimmt = false;  // the control's change is being put into the model
  bool m_warten = false;
  std::string m_suchtext;
};
