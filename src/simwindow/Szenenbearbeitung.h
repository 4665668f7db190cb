#pragma once
// The editing state of a station's scene window that the editing commands
// share: its selection, active base, saved selection and the scene object,
// and what they need of the window around them. The view holds one and the
// routines of Elemententfernung, Elementkopie, Komponentenbildung and
// Geometriebearbeitung work on it; tests build one without a window.
#include <cstdint>
#include <optional>
#include <string>

#include "catalog/Komponentenangaben.h"
#include "model/ElementRelations.h"
#include "simwindow/Auswahl.h"

class CD3DrawSystem;

// What the simulation step keeps of a view's selection around its pass; a
// removal during the pass renumbers it.
struct GesicherteAuswahl {
  bool Gesichert = false;
  int GewaehlterKoerper = -1;
  Elementverweis AktuellesElement = KeinVerweis;
  Auswahlliste Koerper;
  Auswahlliste Komponenten;
  std::string Beschriftung;
  Elementverweis Abstandselement = KeinVerweis;
};

// What editing needs of the window; the defaults do nothing or cancel.
class Bearbeitungsumgebung {
 public:
  virtual ~Bearbeitungsumgebung() = default;
  // Meshes of one body in the window's scene object.
  virtual void BaueMesh(int koerper) { (void)koerper; }
  virtual void GibMeshFrei(int koerper) { (void)koerper; }
  // The scene extents anew (no meshes).
  virtual void AktualisiereSzene() {}
  virtual void AktualisiereRoboter(int station) { (void)station; }
  // The part tool bar's fields X, Y, Z and, when given, A, B, C.
  virtual void ZeigeLage(const float position[3], const float* drehung) { (void)position, (void)drehung; }
  // Status pane 2 ("Auswahl: " + name).
  virtual void ZeigeAuswahlname(const std::string& name) { (void)name; }
  // The world meshes of the selection and the reach envelopes on it.
  virtual void TransformiereAuswahl() {}
  // The positioning tray's controls anew.
  virtual void ErneuereMesspalette() {}
  // ---- dialogs: true for OK ----
  virtual bool KomponenteErstellen(KomponenteErstellenAngaben& angaben) {
    (void)angaben;
    return false;
  }
  // "Station wählen ...": the chosen station, -1 for cancel; ohne is left out (-1 none).
  virtual int WaehleStation(int ohne) {
    (void)ohne;
    return -1;
  }
  virtual bool WaehleFarbe(std::uint8_t rgb[3]) {
    (void)rgb;
    return false;
  }
  // The bitmap for a face texture, starting in the folder; nothing for cancel.
  virtual std::optional<std::string> WaehleBitmap(const std::string& ordner) {
    (void)ordner;
    return std::nullopt;
  }
  // A texture newly in the project into the scene object's textures.
  virtual void LadeProjekttextur(const std::string& name) { (void)name; }
  // The catalogue rebuilt and its entry of the component selected.
  virtual void ZeigeImKatalog(const std::string& gruppe, const std::string& name) { (void)gruppe, (void)name; }
};

class Szenenbearbeitung {
 public:
  Szenenbearbeitung(::Auswahl& auswahl, Elementverweis& aktiveBasis, std::string& basisname,
                    GesicherteAuswahl& gesichert, bool& felderGeladen);

  void SetzeUmgebung(Bearbeitungsumgebung* umgebung) { umgebung_ = umgebung; }
  Bearbeitungsumgebung& Umgebung() { return umgebung_ != nullptr ? *umgebung_ : keine_; }

  int Station() const { return auswahl_.Station(); }
  ::Auswahl& Auswahl() { return auswahl_; }
  // The scene object of the window; null without one.
  CD3DrawSystem* Szene() const { return auswahl_.Szene(); }
  // The element relations of the scene object, or of the editing itself.
  Elementbeziehungen& Beziehungen();

  // The active base and its name; every change goes to Einfuegebasis too.
  Elementverweis AktiveBasis() const { return aktiveBasis_; }
  const std::string& AktiveBasisName() const { return basisname_; }
  void SetzeAktiveBasis(Elementverweis basis, const std::string& name);
  GesicherteAuswahl& Gesichert() { return gesichert_; }
  void SetzeFelderGeladen(bool geladen) { felderGeladen_ = geladen; }
  // The scene object's label text; empty without one.
  std::string Beschriftung() const;
  void SetzeBeschriftung(const std::string& text);

  // The simulation step keeps the selection and its marks around its pass.
  void SichereAuswahl();
  void StelleAuswahlWieder();

 private:
  ::Auswahl& auswahl_;
  Elementverweis& aktiveBasis_;
  std::string& basisname_;
  GesicherteAuswahl& gesichert_;
  bool& felderGeladen_;
  Bearbeitungsumgebung* umgebung_ = nullptr;
  Bearbeitungsumgebung keine_;
  Elementbeziehungen beziehungen_;
};

// Marks the project modified.
void MarkiereProjektGeaendert();
// The editing of the station's open scene window; null when none is open.
Szenenbearbeitung* BearbeitungVon(int station);
