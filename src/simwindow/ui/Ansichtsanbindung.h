/*
 * Adapts the scene view to the Leistenansicht interface, so that code written against the
 * interface needs no knowledge of the view class. Its one member is a reference to the view;
 * selection and modes stay there, and setters take effect on the view at once.
 */
#pragma once
// The scene view as the part tool bar's transfer and the structure tree see
// it: its selection, its modes and its scene object.
#include "simwindow/Leistenansicht.h"

class CSimulationView;

class Ansichtsanbindung final : public Leistenansicht {
 public:
  // The view is held by reference and not owned, so it must outlive this object.
  explicit Ansichtsanbindung(CSimulationView& ansicht) : v_(ansicht) {}
  CSimulationView& Ansicht() const { return v_; }

  int Station() const override;
  int MarkierteKoerperzahl() const override;
  Elementverweis MarkierterKoerper(int i) const override;
  Elementverweis GewaehlterKoerper() const override;
  void SetzeGewaehlterKoerper(Elementverweis koerper) override;
  Elementverweis AktuellesElement() const override;
  // Writes koerperzahl in either case, 0 when the body cannot be resolved.
  Elementverweis LoeseAuf(Elementverweis koerper, int& koerperzahl) override;
  void AktualisiereAuswahl() override;
  bool TeileMarkieren() const override;
  int Markiertiefe() const override;
  // Only switches the mode off; this interface has no call to switch it on.
  void BeendeTeileMarkieren() override;
  bool Tooltips() const override;
  bool EigenschaftsdialogOffen() const override;
  Elementverweis AktiveBasis() const override;
  bool Messen() const override;
  float Nachbarabstand(int richtung) const override;
  bool FelderGeladen() const override;
  void SetzeFelderGeladen(bool geladen) override;
  void FuehreBefehlAus(int befehl) override;
  void EntferneAuswahl() override;
  void SetzeBasisMitLage(Elementverweis element, Elementverweis basis) override;
  void TransformiereAuswahl() override;
  void TransformiereKoerper(int koerper) override;
  void TransformiereAssoziierte(Elementverweis element) override;
  void AktualisiereArbeitsraeume(Elementverweis komponente) override;
  void AktualisiereAusdehnung(Elementverweis element) override;

 private:
  CSimulationView& v_;
};
