#pragma once
// The right pane of a station's STL editor: while the simulation runs, level
// with each visible program line, the registers after that line's
// instruction last ran. The cycle executor fills the records; this draws.

#include <QPointer>
#include <array>
#include <functional>
#include <string>

#include "platform/ui/View.h"
#include "softplc/StlExecutor.h"

class QPainter;
class QWidget;

class CDebugView : public CView {
 public:
  enum Spalte { VKE, STA, Akku1, Akku2, Indirekt, AR1, AR2, Statusbit, Sonder, Spaltenanzahl };
  // Command ids of the column switches, in column order.
  static constexpr std::array<int, Spaltenanzahl> Spaltenbefehle = {32793, 32799, 32795, 32791, 32792,
                                                                    32797, 32798, 32796, 32802};
  static const std::array<const char*, Spaltenanzahl> Spaltenkoepfe;
  // Width in 1/96 inch; the last column takes the rest.
  static constexpr std::array<int, Spaltenanzahl> Spaltenbreiten = {40, 40, 110, 110, 80, 110, 110, 80, 200};

  CDebugView();
  ~CDebugView() override;

  QWidget* CreateViewWidget() override;
  void OnInitialUpdate() override;

  StlStatusAnzeige& Anzeige() { return m_anzeige; }
  bool Zeigt(int spalte) const { return m_zeigen[static_cast<size_t>(spalte)]; }
  void SchalteSpalte(int spalte);
  // The view is drawn anew (the executor's end of a cycle, a run's end).
  void Neuzeichnen();

  // The text of a column for one status record.
  static std::string Spaltentext(int spalte, const std::array<int32_t, SpsStatussatzGroesse / 4>& satz);

  // Top of the line shown in a slot, in this view's pixels (-1: not shown);
  // the editor view answers it, so rows stay level with its lines.
  std::function<int(int slot)> Zeilenoberkante;
  // Gets the focus back after a column command.
  std::function<void()> FokusZumEditor;

  void Zeichne(QPainter& p, int breite, int hoehe);
  void Kontextmenue(const QPoint& globalPos);
  QWidget* Feld() const { return m_feld; }

 private:
  int Skala() const;
  StlStatusAnzeige m_anzeige;
  std::array<bool, Spaltenanzahl> m_zeigen{};
  QPointer<QWidget> m_feld;
};
