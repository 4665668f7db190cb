#pragma once
// What the part tool bar's transfer and the structure tree read of a
// station's scene view and ask of it. The scene view answers for itself;
// tests answer with a stand-in.

#include "model/Kapazitaeten.h"

class Leistenansicht {
 public:
  virtual ~Leistenansicht() = default;
  virtual int Station() const = 0;

  // --- selection ---
  virtual int MarkierteKoerperzahl() const = 0;
  // The i-th marked body; -1 none.
  virtual Elementverweis MarkierterKoerper(int i) const = 0;
  // The picked body; -1 none.
  virtual Elementverweis GewaehlterKoerper() const = 0;
  virtual void SetzeGewaehlterKoerper(Elementverweis koerper) = 0;
  // The element the picked body resolved to at the last resolution.
  virtual Elementverweis AktuellesElement() const = 0;
  // Resolves the body to its element at the view's marking depth; gives
  // that element's body count.
  virtual Elementverweis LoeseAuf(Elementverweis koerper, int& koerperzahl) = 0;
  // Marks the picked body's element, or clears the marks while none is picked.
  virtual void AktualisiereAuswahl() = 0;
  virtual bool TeileMarkieren() const = 0;
  virtual int Markiertiefe() const = 0;
  // Switches the mark-parts mode off and releases its button.
  virtual void BeendeTeileMarkieren() = 0;

  // --- state ---
  virtual bool Tooltips() const = 0;
  virtual bool EigenschaftsdialogOffen() const = 0;
  virtual Elementverweis AktiveBasis() const = 0;
  virtual bool Messen() const = 0;
  // Free distance of the selection, directions +X, +Y, +Z, -X, -Y, -Z;
  // 20000 when there is no neighbour.
  virtual float Nachbarabstand(int richtung) const = 0;
  // Cleared by the view whenever its selection changes.
  virtual bool FelderGeladen() const = 0;
  virtual void SetzeFelderGeladen(bool geladen) = 0;

  // --- operations ---
  virtual void FuehreBefehlAus(int befehl) = 0;
  virtual void EntferneAuswahl() = 0;
  // Mounts the element on the base (-1 the world) keeping its world pose.
  virtual void SetzeBasisMitLage(Elementverweis element, Elementverweis basis) = 0;

  // --- rebuilds after a pose changed ---
  virtual void TransformiereAuswahl() = 0;
  virtual void TransformiereKoerper(int koerper) = 0;
  virtual void TransformiereAssoziierte(Elementverweis element) = 0;
  virtual void AktualisiereArbeitsraeume(Elementverweis komponente) = 0;
  // The selection extents and the extents label at the element.
  virtual void AktualisiereAusdehnung(Elementverweis element) = 0;
};
