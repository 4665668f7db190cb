/*
 * Builds a model of two stations in the global tables for the editing tests and opens a window
 * object on each. BaueFixtur writes bodies, components, properties, lists and a robot straight
 * into the tables, then builds the meshes and last the world transforms, since each stage uses
 * what the one before left. A Testfenster ties a selection, a scene and an editing object
 * together, with an Umgebungsprotokoll as the environment that records requests and gives preset
 * answers. SetUp resets the globals before building; TearDown closes the windows before it
 * releases meshes and resets the globals again.
 */
#include "BearbeitungSupport.h"

#include <algorithm>
#include <cstdio>

#include "model/ElementRelations.h"
#include "model/MeshModel.h"
#include "model/Modellschleifen.h"
#include "model/Signals.h"
#include "model/WorldTransform.h"
#include "scene3d/MeshBuilder.h"
#include "simwindow/Elemententfernung.h"

namespace bearbeitungstest {

// Records the request and also carries it out: the mesh is built first, then the body is put into
// world space, so an edit that goes on working with the body finds real data. It relies on
// stationsindex, which the Testfenster constructor sets.
void Umgebungsprotokoll::BaueMesh(int koerper) {
  meshes.push_back(koerper);
  CreatePartMesh(stationsindex, koerper);
  Elementbeziehungen(stationsindex).TransformiereKoerperInWelt(koerper);
}

// Records the body's number as it is at the time of the call; nothing is released here.
void Umgebungsprotokoll::GibMeshFrei(int koerper) { freigegeben.push_back(koerper); }

// With a null d the last three values of lage keep what an earlier call left there.
void Umgebungsprotokoll::ZeigeLage(const float p[3], const float* d) {
  std::copy(p, p + 3, lage);
  if (d != nullptr) std::copy(d, d + 3, lage + 3);
}

bool Umgebungsprotokoll::KomponenteErstellen(KomponenteErstellenAngaben& a) {
  ++dialoge;
  // The copy is taken before the answer overwrites a, and also when the dialog is cancelled, so a
  // test can check what was shown in both cases.
  gezeigt = a;
  if (!dialogOk) return false;
  const bool lokalVerboten = a.LokalNichtErlaubt;
  a = antwort;
  // The preset answer does not know the station or whether a local choice is barred, so both are
  // carried over from the caller's data.
  a.Station = gezeigt.Station;
  a.LokalNichtErlaubt = lokalVerboten;
  return true;
}

bool Umgebungsprotokoll::WaehleFarbe(std::uint8_t rgb[3]) {
  // A refused choice leaves the caller's rgb untouched.
  if (!farbeOk) return false;
  std::copy(farbe, farbe + 3, rgb);
  return true;
}

// The members handed to bearbeitung are declared before it in the class and so are already
// constructed here; keep that order. station_ is declared last, which is why the initialisers use
// the parameter instead.
Testfenster::Testfenster(int station)
    : auswahl(station), bearbeitung(auswahl, aktiveBasis, basisname, gesichert, felderGeladen), station_(station) {
  szene.Stationsindex = station;
  szene.Beziehungen.SetzeStation(station);
  auswahl.SetzeSzene(&szene);
  umgebung.stationsindex = station;
  bearbeitung.SetzeUmgebung(&umgebung);
  // Registered last, once the scene, selection and environment are connected, so a lookup through
  // the service finds a complete window.
  SceneWindowService::Melde(this);
}

// The body of a destructor runs before the members are destroyed, so the window leaves the service
// while its selection and editing object still exist.
Testfenster::~Testfenster() { SceneWindowService::Abmelde(this); }

// The leading colons are needed: without them the name would find this method itself.
void Testfenster::EntferneAuswahl() { ::EntferneAuswahl(bearbeitung); }

void Testfenster::Waehle(Elementverweis element) {
  auswahl.LoescheAuswahl();
  WaehleDazu(element);
}

void Testfenster::WaehleDazu(Elementverweis element) {
  // A component is picked through its first body, as a click in the scene hits bodies.
  auswahl.GewaehlterKoerper = IstKomponente(element) ? ErsterKoerperVon(station_, element) : element;
  // Ctrl counts as held only if something is already selected, so the first pick starts a
  // selection and later ones extend it. It is released again below so that it cannot leak into the
  // next step of a test.
  auswahl.StrgGehalten = auswahl.Koerper.Anzahl > 0;
  auswahl.AktualisiereAuswahl();
  auswahl.StrgGehalten = false;
  // The element itself is what a pick resolves to.
  auswahl.SelektiereElement(auswahl.GewaehlterKoerper);
}

void Quader(int station, int i, const char* name, float sx, float sy, float sz, float px, float py, float pz) {
  Koerperdaten& k = *Koerper(station, i);
  // Wipes the whole record, including base, owner and flags. Callers must therefore set those
  // after Quader, as BaueFixtur does.
  k = Koerperdaten();
  k.Index = i;
  std::snprintf(k.Name, sizeof k.Name, "%s", name);
  k.Form = 0;
  // Example: Armteil is given as 100, 300, 100 and is stored as 100, 100, 300, with the height
  // last.
  k.Parameter[0] = sx;
  k.Parameter[1] = sz;  // the builder takes length, depth, height
  k.Parameter[2] = sy;
  k.Parameteranzahl = 3;
  k.Position[0] = px;
  k.Position[1] = py;
  k.Position[2] = pz;
  std::copy(k.Position, k.Position + 3, k.Startlage);
  k.Farbe = static_cast<std::int32_t>(0xFF808080u);
}

void Komponente(int station, int c, const char* name, std::initializer_list<Elementverweis> mitglieder) {
  Komponentendaten& k = *::Komponente(station, c);
  // This also clears the component's own owner and base. A nested component must therefore be
  // filled before its owner: Hand first, then Roboterarm, which enters itself into Hand.
  k = Komponentendaten();
  k.Index = c;
  std::snprintf(k.Texte[0], sizeof k.Texte[0], "%s", name);
  std::snprintf(k.Texte[1], sizeof k.Texte[1], "%s", "Testgruppe");
  std::snprintf(k.Texte[2], sizeof k.Texte[2], "%s", name);
  // A failed assertion leaves only this function; the caller carries on with the next step.
  ASSERT_TRUE(k.Mitglieder.Anlegen(static_cast<int>(mitglieder.size())));
  k.Mitgliederanzahl = static_cast<int>(mitglieder.size());
  int i = 0;
  for (Elementverweis m : mitglieder) {
    k.Mitglieder[i++] = m;
    // A member is either a body or a component, so each lookup covers one kind. Owner and base are
    // set together, which makes the member's position relative to the component.
    if (Koerperdaten* b = KoerperVon(station, m)) b->Mutter = b->Basis = KomponentenVerweis(c);
    if (Komponentendaten* u = KomponenteVon(station, m)) u->Mutter = u->Basis = KomponentenVerweis(c);
  }
}

Eigenschaft& NeueEigenschaft(int station, Elementverweis element, int kategorie, int art) {
  Eigenschaft e;
  e.Kategorie = static_cast<std::int16_t>(kategorie);
  e.Art = static_cast<std::int16_t>(art);
  if (Koerperdaten* k = KoerperVon(station, element)) {
    // EXPECT is used because the ASSERT macros cannot return from a function with a result. The
    // element must exist, since the code below goes on using it.
    EXPECT_TRUE(FuegeEigenschaftHinzu(*k, e));
    // The station's total is raised by hand next to the element's own list, and the removal tests
    // compare against it.
    ++Stationstabelle[station].Eigenschaftsanzahl;
    // Returns the stored entry, not the local e, so that callers can go on filling it in place.
    return k->Eigenschaften[k->Eigenschaftsanzahl - 1];
  }
  Komponentendaten* c = KomponenteVon(station, element);
  EXPECT_NE(c, nullptr);
  EXPECT_TRUE(FuegeEigenschaftHinzu(*c, e));
  ++Stationstabelle[station].Eigenschaftsanzahl;
  return c->Eigenschaften[c->Eigenschaftsanzahl - 1];
}

void Weltlagen(int station) {
  Elementbeziehungen b(station);
  for (int k = 0; k < Koerperzahl(Stationstabelle[station]); ++k) b.TransformiereKoerperInWelt(k);
}

D3DXVECTOR3 Weltposition(int station, Elementverweis element) {
  Elementbeziehungen b(station);
  Einheitsvektoren w;
  EXPECT_TRUE(b.ErmittleEinheitsvektor(element, OhneBewegung, w));
  return w.Ursprung;
}

std::string Name(int station, Elementverweis element) { return Elementname(station, element); }

void BaueFixtur() {
  Anwendungsdaten.Stationsanzahl = 2;
  for (int s = 0; s < 2; ++s) {
    ASSERT_EQ(LegeSzenenfelderAn(s), 0);
    Anwendungsdaten.Zustandsflags[Zustand::SimulationOffen + s] = 1;
  }
  Stationstabelle[0].Stationname = "S1: Presse";
  Stationstabelle[1].Stationname = "S2: Band";
  Stationsdaten& st = Stationstabelle[0];
  st.Koerperanzahl = kKoerper;
  st.Komponentenanzahl = kKomponenten;
  Quader(0, kTisch, "Tisch", 200, 50, 200, 0, 25, 0);
  Quader(0, kOben, "Oben", 100, 100, 100, 0, 75, 0);
  // Positions are relative to the base. Tisch spans 0 to 50 in height; Oben has its centre at 25 +
  // 75 = 100 and so starts at 50, right on top. Dritter has its centre at 100 + 75 = 175 and
  // starts at 150, where Oben ends.
  Koerper(0, kOben)->Basis = kTisch;
  Quader(0, kDritter, "Dritter", 50, 50, 50, 0, 75, 0);
  Koerper(0, kDritter)->Basis = kOben;
  Quader(0, kArmteil, "Armteil", 100, 300, 100, 0, 150, 0);
  Quader(0, kHandteil, "Handteil", 80, 80, 80, 0, 340, 0);
  Quader(0, kWerkstueck, "Werkstueck", 60, 60, 60, -600, 30, 0);
  Koerper(0, kWerkstueck)->Flags = FlagFrei;
  Quader(0, kAuflage, "AUFLAGE", 200, 10, 200, -600, 5, 0);
  Quader(0, kVorlage, "Vorlage", 60, 60, 60, 800, 400, 0);
  Koerper(0, kVorlage)->Verborgen = 1;
  Koerper(0, kVorlage)->Flags = FlagKollidiertNie;
  // Same x and z as Vorlage but 370 lower, so the clone stands directly below its template.
  Quader(0, kKlon, "Vorlage", 60, 60, 60, 800, 30, 0);
  Koerper(0, kKlon)->Klonmarke = 1;
  Koerper(0, kKlon)->Flags = FlagFrei;
  Quader(0, kMotor1, "Motor links", 100, 100, 100, 0, 50, 600);
  Quader(0, kMotor2, "Motor rechts", 100, 100, 100, 300, 50, 600);
  // Both bodies name the same mesh file, which gives the file two users.
  for (int m : {kMotor1, kMotor2}) {
    Koerper(0, m)->Form = CadFormwort;
    std::snprintf(Koerper(0, m)->Modellname, ModellnameLaenge, "%s", "Motor");
  }
  Quader(0, kTextur, "Holzkiste", 100, 100, 100, 600, 50, 600);
  Quader(0, kSenkenteil, "Senkenteil", 200, 20, 200, 0, 10, -600);
  // Components listed before their owners are filled: each sets its members' owner.
  Komponente(0, 1, "Hand", {KoerperVerweis(kHandteil)});
  Komponente(0, 0, "Roboterarm", {KoerperVerweis(kArmteil), kHand});
  ::Komponente(0, 0)->Position[0] = -300;
  // Komponente does not set Startlage, so it is brought in line with the changed position here.
  std::copy(::Komponente(0, 0)->Position, ::Komponente(0, 0)->Position + 3, ::Komponente(0, 0)->Startlage);
  Komponente(0, 2, "Senke", {KoerperVerweis(kSenkenteil)});

  // A sensor of Dritter wired to the station's first input.
  Eigenschaft& sensor = NeueEigenschaft(0, kDritter, KategorieSensor, 1);
  sensor.Signalausgabe = SignalausgabeEingangSPS;
  Eigenschaft& lampe = NeueEigenschaft(0, kHandteil, KategorieAktor, 2);
  lampe.Ausloesung = AusloesungAusgangSPS;
  // Runs before the wire is made, which reads the sensor's key just below.
  ErzeugeSignalliste(0, -1);
  Verbindung v;
  v.KennungA = sensor.Kennung;
  v.KennungB = BildeKennung(4, 0, 0);
  ASSERT_TRUE(FuegeVerbindungHinzu(v));
  // The pile of Werkstueck on its support.
  st.Stapelanzahl = 1;
  st.Stapelliste[0] = Stapel();
  st.Stapelliste[0].Kennung = kAuflage;
  st.Stapelliste[0].Glieder[0] = kWerkstueck;
  st.Stapelliste[0].Gliederanzahl = 1;
  // The producer template and its clone.
  st.Erzeugeranzahl = 1;
  st.Erzeuger[0] = kVorlage;
  std::snprintf(st.Erzeugername[0], ErzeugernameLaenge, "%s", "Vorlage");
  st.Klonanzahl = 1;
  st.Klone[0] = kKlon;
  st.Klonquellen[0] = kVorlage;
  // A robot built on Roboterarm with its joint on Hand.
  Robotertabelle[0].Roboteranzahl = 1;
  Roboterdaten& r = Robotertabelle[0].Roboter[0];
  r.Station = 0;
  r.Sockelelement = kArm;
  r.Roboterelement = kArm;
  r.Achselement[0] = kHand;
  r.Achsbasis[0] = KoerperVerweis(kArmteil);
  for (int i = 0; i < 8; ++i) {
    r.SignaleDigiIn[i] = BildeKennung(2, 0, 100 + i);
    r.SignaleDigiOut[i] = BildeKennung(2, 0, 200 + i);
  }

  // Station 1: the source the sink hands its parts to.
  Stationsdaten& s1 = Stationstabelle[1];
  s1.Koerperanzahl = 1;
  s1.Komponentenanzahl = 1;
  Quader(1, 0, "Quellenteil", 200, 20, 200, 0, 10, 0);
  Komponente(1, 0, "Quelle", {KoerperVerweis(0)});
  Eigenschaft& senke = NeueEigenschaft(0, kSenke, KategorieQuelleSenke, ArtSenke);
  Eigenschaft& quelle = NeueEigenschaft(1, kQuelle, KategorieQuelleSenke, ArtQuelle);
  // Sink and source refer to each other across the stations, so removing or renumbering one must
  // change the entry in the other.
  senke.NegGrenzeGesetzt = BildeStationselementverweis(1, kQuelle);
  quelle.NegGrenzeGesetzt = BildeStationselementverweis(0, kSenke);
  senke.PosGrenzeGesetzt = quelle.PosGrenzeGesetzt = KeinVerweis;

  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < Koerperzahl(Stationstabelle[s]); ++k) ASSERT_EQ(CreatePartMesh(s, k), S_OK) << s << k;
  // Holzkiste wears a texture on its first face.
  Renderdaten& r11 = Koerper(0, kTextur)->Render;
  // The number of subsets is known only once the mesh is built, and the name below goes into entry
  // 0, so at least one is required.
  ASSERT_GT(r11.Subsetanzahl, 0);
  ASSERT_TRUE(r11.Subsettexturnamen.Anlegen(r11.Subsetanzahl));
  std::snprintf(r11.Subsettexturnamen[0].data(), TexturnameLaenge, "%s", "Holz.bmp");
  st.Texturanzahl = 1;
  // Comes last because world positions depend on all meshes, bases and component positions set
  // above.
  Weltlagen(0);
  Weltlagen(1);
}

void Bearbeitung::SetUp() {
  ResetGlobals();
  // Message boxes are caught from here on, so none can open and the tests can read the recorded
  // calls.
  meldungen = std::make_unique<ScopedService<IMessageBoxService>>(&boxen);
  BaueFixtur();
  for (int s = 0; s < 2; ++s) fenster[s] = std::make_unique<Testfenster>(s);
}

void Bearbeitung::TearDown() {
  // The windows go first, while the tables they work on are still filled; the meshes are released
  // before the reset empties the tables.
  for (auto& f : fenster) f.reset();
  for (int s = 0; s < 2; ++s) ReleaseMeshes(s);
  meldungen.reset();
  ResetGlobals();
}

}  // namespace bearbeitungstest
