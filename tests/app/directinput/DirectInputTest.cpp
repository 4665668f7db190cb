// Mouse and keyboard device tables: what a read yields after a sequence of
// input, acquire and focus events, and how a failing device is handled.
#include <gmock/gmock.h>

#include <climits>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "app/DirectInput.h"
#include "model/Globals.h"

namespace {

// Checks the mouse and keyboard wrappers from two sides. First, simulated input events go into an
// Eingabequelle, and reads through CDInputMouse, CDInputKeyboard or the raw devices must yield the
// matching state. Then a factory installed with SetzeEingabefabrik supplies scripted devices whose
// readings and failures are fixed in advance, so that differences, repeated acquiring and release
// order can be checked exactly. Table rows carry both input and expected result, and one test body
// plays them. The system source and the factory outlive a single test, so fixtures reset them; a
// factory must be installed before CreateDevice is called.
const int Fenster = 0;
// The address merely has to be non-null; a null window makes CreateDevice answer
// DIERR_INVALIDPARAM.
const void* const EinFenster = &Fenster;

// ---- event sequences on the input source -------------------------------------

struct Schritt {
  // The meaning of a and b depends on art: x and y for Bewege, the wheel amount for Rad, index or
  // key code plus pressed (non-zero) for Knopf and Taste, and active (non-zero) for Fokus.
  // Erfasse, Gebefrei and Lies ignore both.
  enum Art { Bewege, Rad, Knopf, Taste, Fokus, Erfasse, Gebefrei, Lies } art;
  int a = 0, b = 0;
  // Lies: expected result and reading.
  DIRESULT ergebnis = DI_OK;
  int dx = 0, dy = 0, dz = 0;
  uint8_t knoepfe = 0;  // bit i = button i held
};

// These helpers fill Schritt by position, so art, a and b must stay its first three members in
// this order.
Schritt Bewegung(int dx, int dy) { return {Schritt::Bewege, dx, dy}; }
Schritt Drehung(int n) { return {Schritt::Rad, n}; }
Schritt Knopf(int i, bool unten) { return {Schritt::Knopf, i, unten ? 1 : 0}; }
Schritt Fokus(bool aktiv) { return {Schritt::Fokus, aktiv ? 1 : 0}; }
Schritt Erfasse() { return {Schritt::Erfasse}; }
Schritt GibFrei() { return {Schritt::Gebefrei}; }
Schritt Lesen(int dx, int dy, int dz, uint8_t knoepfe = 0, DIRESULT r = DI_OK) {
  Schritt s{Schritt::Lies};
  s.ergebnis = r;
  s.dx = dx;
  s.dy = dy;
  s.dz = dz;
  s.knoepfe = knoepfe;
  return s;
}

struct Folge {
  std::string name;
  std::vector<Schritt> schritte;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name
// instead of the raw bytes of the struct.
void PrintTo(const Folge& f, std::ostream* os) { *os << f.name; }

class Mausfolgen : public testing::TestWithParam<Folge> {
 protected:
  // With an empty factory, CreateDevice builds its device on Systemeingabe, the same source that
  // the steps feed. Without the reset, counters, held buttons or a lost focus would leak from one
  // row into the next.
  void SetUp() override {
    ResetGlobals();
    Systemeingabe().Zuruecksetzen();
    SetzeEingabefabrik({});
  }
};

// The device is created but not acquired here; whether and when that happens is part of the row.
TEST_P(Mausfolgen, LiestBewegungSeitDemLetztenLesen) {
  CDInputMouse maus;
  ASSERT_EQ(maus.CreateDevice(EinFenster), DI_OK);
  Eingabequelle& q = Systemeingabe();
  int nr = 0;
  for (const Schritt& s : GetParam().schritte) {
    switch (s.art) {
      case Schritt::Bewege:
        q.MausBewegt(s.a, s.b);
        break;
      case Schritt::Rad:
        q.RadGedreht(s.a);
        break;
      case Schritt::Knopf:
        q.MausTaste(s.a, s.b != 0);
        break;
      case Schritt::Taste:
        q.Taste(s.a, s.b != 0);
        break;
      case Schritt::Fokus:
        q.Vordergrund(s.a != 0);
        break;
      case Schritt::Erfasse:
        // The result is not checked, because some rows acquire in the background, where it fails.
        // The next Lies step shows the effect.
        maus.Acquire();
        break;
      case Schritt::Gebefrei:
        maus.Unacquire();
        break;
      case Schritt::Lies: {
        ++nr;
        // Names the read within the row when an expectation fails, since all reads share the same
        // source lines.
        SCOPED_TRACE("Lesen Nr. " + std::to_string(nr));
        EXPECT_EQ(maus.ReadMouseDelta(), s.ergebnis);
        const DIMOUSESTATE2& z = maus.Zustand();
        EXPECT_EQ(z.lX, s.dx);
        EXPECT_EQ(z.lY, s.dy);
        EXPECT_EQ(z.lZ, s.dz);
        // Compares the whole button table, so a button that is wrongly held fails too. For
        // example, 0b101 expects Gedrueckt at 0 and 2 and zero elsewhere.
        for (int i = 0; i < MausTasten; ++i)
          EXPECT_EQ(z.rgbButtons[i], (s.knoepfe >> i) & 1 ? Gedrueckt : 0) << "Taste " << i;
        break;
      }
    }
  }
}

// Movement before acquiring or while released is dropped, but movement between the last read and
// the release is kept: (3,3) still arrives after acquiring again. In the first row (40,40) is lost
// and (3,4) plus (-1,2) gives (2,6). After a focus loss the first read reports DIERR_INPUTLOST and
// later ones DIERR_NOTACQUIRED; once the focus is back, one more read fails but acquires, so the
// following one counts again. Buttons 8 and -1 do not exist and leave 0b10000100, buttons 2 and 7.
INSTANTIATE_TEST_SUITE_P(
    Quelle, Mausfolgen,
    testing::Values(
        Folge{"ErstesLesenNachErfassenGibtDieBewegungSeither",
              {Bewegung(40, 40), Erfasse(), Bewegung(3, 4), Bewegung(-1, 2), Lesen(2, 6, 0), Lesen(0, 0, 0)}},
        Folge{"OhneErfassenFehlerUndDasLesenErfasst",
              {Bewegung(5, 5), Lesen(0, 0, 0, 0, DIERR_NOTACQUIRED), Bewegung(1, -2), Lesen(1, -2, 0)}},
        Folge{
            "RadInRasten",
            {Erfasse(), Drehung(RadRaste), Drehung(RadRaste), Lesen(0, 0, 240), Drehung(-RadRaste), Lesen(0, 0, -120)}},
        Folge{"KnoepfeZeigenDenAktuellenStand",
              {Erfasse(), Knopf(0, true), Lesen(0, 0, 0, 0b1), Knopf(2, true), Bewegung(7, 0), Lesen(7, 0, 0, 0b101),
               Knopf(0, false), Lesen(0, 0, 0, 0b100), Knopf(7, true), Knopf(8, true), Knopf(-1, true),
               Lesen(0, 0, 0, 0b10000100)}},
        Folge{"BewegungOhneErfassenZaehltNicht",
              {Erfasse(), Bewegung(5, 0), Lesen(5, 0, 0), GibFrei(), Bewegung(100, 100), Drehung(360), Erfasse(),
               Bewegung(1, 1), Lesen(1, 1, 0)}},
        Folge{"BewegungZwischenLesenUndFreigebenZaehlt",
              {Erfasse(), Bewegung(2, 0), Lesen(2, 0, 0), Bewegung(3, 3), GibFrei(), Erfasse(), Lesen(3, 3, 0)}},
        Folge{"FokusverlustGibtKeineBewegungUndKeinenSprung",
              {Erfasse(), Knopf(0, true), Bewegung(9, 9), Lesen(9, 9, 0, 0b1), Bewegung(2, 2), Fokus(false),
               Lesen(0, 0, 0, 0, DIERR_INPUTLOST), Bewegung(50, 50), Drehung(120), Lesen(0, 0, 0, 0, DIERR_NOTACQUIRED),
               Fokus(true), Lesen(0, 0, 0, 0, DIERR_NOTACQUIRED), Bewegung(1, 0), Lesen(1, 0, 0)}},
        Folge{"ErfassenImHintergrundScheitert",
              {Fokus(false), Erfasse(), Lesen(0, 0, 0, 0, DIERR_NOTACQUIRED), Fokus(true), Erfasse(), Bewegung(0, 4),
               Lesen(0, 4, 0)}},
        Folge{"TastaturFreigabeBeruehrtDieMausNicht",
              {Erfasse(), Schritt{Schritt::Taste, DIK_A, 1}, Bewegung(-3, -3), Lesen(-3, -3, 0)}}),
    [](const testing::TestParamInfo<Folge>& info) { return info.param.name; });

// ---- the source itself ------------------------------------------------------------

struct Quelle : testing::Test {
  // After the reset the source counts as being in the foreground, so the tests can feed input
  // without calling Vordergrund first.
  void SetUp() override { q.Zuruecksetzen(); }
  Eingabequelle q;
};

TEST_F(Quelle, ZaehltImVordergrundUndVergisstBeimVerlassenAlleTasten) {
  q.MausBewegt(3, -4);
  q.RadGedreht(120);
  q.MausTaste(1, true);
  q.Taste(DIK_SPACE, true);
  EXPECT_EQ(q.X(), 3u);
  // The counters are unsigned and wrap below zero; the cast turns the wrapped value back into -4.
  EXPECT_EQ(static_cast<int32_t>(q.Y()), -4);
  EXPECT_EQ(q.Z(), 120u);
  EXPECT_TRUE(q.TasteGedrueckt(1));
  EXPECT_EQ(q.Tastatur()[DIK_SPACE], Gedrueckt);

  // Compared relatively, so the test does not depend on the number the counter starts with.
  const uint32_t generation = q.Fokusgeneration();
  q.Vordergrund(false);
  EXPECT_EQ(q.Fokusgeneration(), generation + 1);
  EXPECT_FALSE(q.TasteGedrueckt(1));
  EXPECT_EQ(q.Tastatur()[DIK_SPACE], 0);
  q.MausBewegt(10, 10);
  q.RadGedreht(120);
  // In the background the axis counters stand still but are not cleared: X stays 3, neither 13 nor
  // 0.
  EXPECT_EQ(q.X(), 3u);
  EXPECT_EQ(q.Z(), 120u);
  // Leaving twice is one loss.
  q.Vordergrund(false);
  EXPECT_EQ(q.Fokusgeneration(), generation + 1);
}

TEST_F(Quelle, UnbekannteTastenUndKnoepfeWerdenIgnoriert) {
  // Code 0 is ignored although it is a valid table index; TastaturTabelle is the first index past
  // the end.
  for (int code : {0, -1, TastaturTabelle, 1000}) q.Taste(code, true);
  for (int taste : {-1, MausTasten, 99}) q.MausTaste(taste, true);
  for (uint8_t b : q.Tastatur()) EXPECT_EQ(b, 0);
  // Runs one step beyond both ends, so asking for a button that does not exist must give false as
  // well.
  for (int i = -1; i <= MausTasten; ++i) EXPECT_FALSE(q.TasteGedrueckt(i));
}

TEST(Quellengeraet, PrueftDasDatenformat) {
  Eingabequelle q;
  auto objekt = ErzeugeQuellenobjekt(q);
  // Declared after the source and the object, so the devices are destroyed before what they were
  // made from.
  std::unique_ptr<IEingabegeraet> maus, tastatur, ohneFenster;
  ASSERT_EQ(objekt->CreateDevice(Geraeteart::Maus, EinFenster, maus), DI_OK);
  ASSERT_EQ(objekt->CreateDevice(Geraeteart::Tastatur, EinFenster, tastatur), DI_OK);
  // A refused creation must also leave the output pointer empty.
  EXPECT_EQ(objekt->CreateDevice(Geraeteart::Maus, nullptr, ohneFenster), DIERR_INVALIDPARAM);
  EXPECT_EQ(ohneFenster, nullptr);
  ASSERT_EQ(maus->Acquire(), DI_OK);
  ASSERT_EQ(tastatur->Acquire(), DI_OK);
  uint8_t puffer[256] = {};
  // The size must match the format of the device exactly; a larger buffer is refused too. The 256
  // bytes that suit the keyboard are wrong for the mouse, and the mouse size is wrong for the
  // keyboard.
  EXPECT_EQ(maus->GetDeviceState(16, puffer), DIERR_INVALIDPARAM);
  EXPECT_EQ(maus->GetDeviceState(256, puffer), DIERR_INVALIDPARAM);
  EXPECT_EQ(maus->GetDeviceState(sizeof(DIMOUSESTATE2), nullptr), DIERR_INVALIDPARAM);
  EXPECT_EQ(maus->GetDeviceState(sizeof(DIMOUSESTATE2), puffer), DI_OK);
  EXPECT_EQ(tastatur->GetDeviceState(sizeof(DIMOUSESTATE2), puffer), DIERR_INVALIDPARAM);
  EXPECT_EQ(tastatur->GetDeviceState(256, puffer), DI_OK);
}

// Two windows on the one mouse: each device has its own previous values.
TEST(Quellengeraet, ZweiGeraeteAufEinerMausZaehltJedesFuerSich) {
  Systemeingabe().Zuruecksetzen();
  SetzeEingabefabrik({});
  CDInputMouse szene, vorschau;
  ASSERT_EQ(szene.CreateDevice(EinFenster), DI_OK);
  ASSERT_EQ(vorschau.CreateDevice(EinFenster), DI_OK);
  szene.Acquire();
  vorschau.Acquire();
  Systemeingabe().MausBewegt(4, 0);
  ASSERT_EQ(szene.ReadMouseDelta(), DI_OK);
  EXPECT_EQ(szene.Zustand().lX, 4);
  Systemeingabe().MausBewegt(1, 0);
  ASSERT_EQ(szene.ReadMouseDelta(), DI_OK);
  // The preview has not read before, so it gets 4 + 1 = 5, while the scene already consumed the 4
  // and gets 1. A shared previous value would give both 1 or 0.
  ASSERT_EQ(vorschau.ReadMouseDelta(), DI_OK);
  EXPECT_EQ(szene.Zustand().lX, 1);
  EXPECT_EQ(vorschau.Zustand().lX, 5);
}

// ---- keyboard --------------------------------------------------------------------

TEST(Tastatur, LiestDieTabelleUndNachFokusverlustNichts) {
  Systemeingabe().Zuruecksetzen();
  SetzeEingabefabrik({});
  CDInputKeyboard tastatur;
  ASSERT_EQ(tastatur.CreateDevice(EinFenster), DI_OK);
  Eingabequelle& q = Systemeingabe();
  // Pressed before the device is acquired. Unlike mouse movement it is not lost, because the
  // keyboard delivers the current state and not a difference.
  q.Taste(DIK_LSHIFT, true);
  EXPECT_EQ(tastatur.ReadKeyboard(), DIERR_NOTACQUIRED);
  EXPECT_FALSE(tastatur.Taste(DIK_LSHIFT));

  // The failed read acquired the device.
  ASSERT_EQ(tastatur.ReadKeyboard(), DI_OK);
  EXPECT_TRUE(tastatur.Taste(DIK_LSHIFT));
  q.Taste(DIK_W, true);
  q.Taste(DIK_LSHIFT, false);
  ASSERT_EQ(tastatur.ReadKeyboard(), DI_OK);
  EXPECT_TRUE(tastatur.Taste(DIK_W));
  EXPECT_FALSE(tastatur.Taste(DIK_LSHIFT));
  EXPECT_EQ(tastatur.Zustand()[DIK_W], Gedrueckt);
  // Indices outside the table answer false instead of reading past it.
  EXPECT_FALSE(tastatur.Taste(-1));
  EXPECT_FALSE(tastatur.Taste(TastaturTabelle));

  q.Vordergrund(false);
  EXPECT_EQ(tastatur.ReadKeyboard(), DIERR_INPUTLOST);
  // A failed read clears the table; otherwise W would seem to be held for as long as the focus is
  // away.
  for (uint8_t b : tastatur.Zustand()) EXPECT_EQ(b, 0);
  q.Vordergrund(true);
  q.Taste(DIK_UP, true);
  EXPECT_EQ(tastatur.ReadKeyboard(), DIERR_NOTACQUIRED);
  ASSERT_EQ(tastatur.ReadKeyboard(), DI_OK);
  EXPECT_TRUE(tastatur.Taste(DIK_UP));
  // W was never released explicitly, but the source forgot it on losing the focus, so it does not
  // come back.
  EXPECT_FALSE(tastatur.Taste(DIK_W));
}

// ---- scripted devices: raw values, failures, retries ---------------------------

struct Protokoll {
  // Order of releases, written by the scripted device and object. Their destructors write here
  // too, so the record must outlive them.
  std::vector<std::string> eintraege;
  int erfassungen = 0;
};

struct Lesung {
  // On success roh is delivered; on failure the device delivers rubbish instead and roh is
  // ignored.
  DIRESULT ergebnis = DI_OK;
  DIMOUSESTATE2 roh;
};

class SkriptGeraet : public IEingabegeraet {
 public:
  // The two queues are played front to back, one entry per call; sonst answers each Acquire after
  // the second queue has run out.
  SkriptGeraet(Protokoll& p, std::deque<Lesung> lesungen, std::deque<DIRESULT> erfassen, DIRESULT sonst)
      : m_p(p), m_lesungen(std::move(lesungen)), m_erfassen(std::move(erfassen)), m_sonst(sonst) {}
  ~SkriptGeraet() override { m_p.eintraege.push_back("Geraet frei"); }
  DIRESULT Acquire() override {
    ++m_p.erfassungen;
    if (m_erfassen.empty()) return m_sonst;
    const DIRESULT r = m_erfassen.front();
    m_erfassen.pop_front();
    return r;
  }
  DIRESULT Unacquire() override {
    m_p.eintraege.push_back("Unacquire");
    return DI_OK;
  }
  DIRESULT GetDeviceState(std::size_t size, void* data) override {
    EXPECT_EQ(size, sizeof(DIMOUSESTATE2));
    // Past the end of the script a read fails and leaves data untouched, so one read too many
    // shows up in the test.
    if (m_lesungen.empty()) return DIERR_INPUTLOST;
    const Lesung l = m_lesungen.front();
    m_lesungen.pop_front();
    // A failing device may leave rubbish behind.
    DIMOUSESTATE2 muell;
    muell.lX = muell.lY = muell.lZ = 777;
    muell.rgbButtons[0] = 0xFF;
    // The rubbish must not reach Zustand: tests expect zeros after a failed read, so a 777 or 0xFF
    // passed through would fail them.
    std::memcpy(data, DiErfolg(l.ergebnis) ? &l.roh : &muell, sizeof(DIMOUSESTATE2));
    return l.ergebnis;
  }

 private:
  Protokoll& m_p;
  std::deque<Lesung> m_lesungen;
  std::deque<DIRESULT> m_erfassen;
  DIRESULT m_sonst;
};

class SkriptObjekt : public IEingabeobjekt {
 public:
  SkriptObjekt(Protokoll& p, DIRESULT geraetErgebnis, std::unique_ptr<IEingabegeraet> geraet)
      : m_p(p), m_ergebnis(geraetErgebnis), m_geraet(std::move(geraet)) {}
  ~SkriptObjekt() override { m_p.eintraege.push_back("Objekt frei"); }
  DIRESULT CreateDevice(Geraeteart, const void*, std::unique_ptr<IEingabegeraet>& geraet) override {
    // The device is handed over on success only. Otherwise the object keeps it and destroys it
    // along with itself. It can be handed out once.
    if (DiErfolg(m_ergebnis)) geraet = std::move(m_geraet);
    return m_ergebnis;
  }

 private:
  Protokoll& m_p;
  DIRESULT m_ergebnis;
  std::unique_ptr<IEingabegeraet> m_geraet;
};

Lesung Roh(int x, int y, int z, uint8_t knopf0 = 0) {
  Lesung l;
  l.roh.lX = x;
  l.roh.lY = y;
  l.roh.lZ = z;
  l.roh.rgbButtons[0] = knopf0;
  return l;
}
Lesung Fehlschlag(DIRESULT r) {
  Lesung l;
  l.ergebnis = r;
  return l;
}

struct Skriptmaus : testing::Test {
  void SetUp() override { ResetGlobals(); }
  // The installed factory captures this fixture, so it must be gone before the fixture is.
  void TearDown() override { SetzeEingabefabrik({}); }

  // The script is captured by value and copied for each device, so a new device starts from its
  // beginning. Calling this again in one test replaces the device, while the log p carries on.
  void Bereite(std::deque<Lesung> lesungen, std::deque<DIRESULT> erfassen = {}, DIRESULT sonst = DI_OK) {
    SetzeEingabefabrik([this, lesungen, erfassen, sonst](std::unique_ptr<IEingabeobjekt>& objekt) {
      objekt = std::make_unique<SkriptObjekt>(p, DI_OK, std::make_unique<SkriptGeraet>(p, lesungen, erfassen, sonst));
      return DI_OK;
    });
    ASSERT_EQ(maus.CreateDevice(EinFenster), DI_OK);
  }
  // Performs exactly one read, so calls must follow the order of the script. The state is compared
  // on failure as well.
  void ErwarteLesung(DIRESULT r, int dx, int dy, int dz, uint8_t knopf0 = 0) {
    EXPECT_EQ(maus.ReadMouseDelta(), r);
    EXPECT_EQ(maus.Zustand().lX, dx);
    EXPECT_EQ(maus.Zustand().lY, dy);
    EXPECT_EQ(maus.Zustand().lZ, dz);
    EXPECT_EQ(maus.Zustand().rgbButtons[0], knopf0);
  }

  // Must stay before maus: members are destroyed in reverse order, and the release of the mouse
  // still writes to this log.
  Protokoll p;
  CDInputMouse maus;
};

// The previous values start at zero, so the first read gives the raw values. After that come
// differences: 15 - 10 = 5, 18 - 20 = -2, and on the wheel -115 - 5 = -120.
TEST_F(Skriptmaus, ErstesLesenGibtDieRohwerteDannDieAenderung) {
  Bereite({Roh(10, 20, 5, Gedrueckt), Roh(15, 18, 5, Gedrueckt), Roh(15, 18, -115)});
  ErwarteLesung(DI_OK, 10, 20, 5, Gedrueckt);
  ErwarteLesung(DI_OK, 5, -2, 0, Gedrueckt);
  ErwarteLesung(DI_OK, 0, 0, -120);
}

// The failed read reports zeros but keeps 100, 200, 300 as previous values, so the next gives 102
// - 100 = 2 and 203 - 200 = 3. Had they been cleared, the pointer would jump by 102. The failure
// leads to one Acquire.
TEST_F(Skriptmaus, FehlgeschlagenesLesenGibtNullUndKeinenSprungDanach) {
  Bereite({Roh(100, 200, 300), Fehlschlag(DIERR_INPUTLOST), Roh(102, 203, 300)});
  ErwarteLesung(DI_OK, 100, 200, 300);
  ErwarteLesung(DIERR_INPUTLOST, 0, 0, 0);
  ErwarteLesung(DI_OK, 2, 3, 0);
  EXPECT_EQ(p.erfassungen, 1);
}

// The difference is taken modulo 2^32: from INT32_MAX - 1 to INT32_MIN + 1 is three steps up, and
// from INT32_MIN to INT32_MAX is one step down. The first read merely sets the previous values.
TEST_F(Skriptmaus, ZaehlerDurchDenUeberlaufGebenDieKleineAenderung) {
  Bereite({Roh(INT32_MAX - 1, INT32_MIN, 0), Roh(INT32_MIN + 1, INT32_MAX, 0)});
  maus.ReadMouseDelta();
  ErwarteLesung(DI_OK, 3, -1, 0);
}

struct Wiederholung {
  std::string name;
  std::deque<DIRESULT> erfassen;
  DIRESULT sonst;
  int erwarteteErfassungen;
};

void PrintTo(const Wiederholung& w, std::ostream* os) { *os << w.name; }

// Skriptmaus already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Neuerfassung : public Skriptmaus, public testing::WithParamInterface<Wiederholung> {};

// Acquire is repeated while it answers DIERR_INPUTLOST, up to MaxNeuerfassungen times. The read
// that triggered it still fails even if acquiring succeeds, and it does not fetch the state again:
// the third reading is left for the next call, which gives 9 - 8 = 1.
TEST_P(Neuerfassung, IstBegrenztUndEndetBeimErstenAnderenBescheid) {
  const Wiederholung& w = GetParam();
  Bereite({Roh(8, 8, 8), Fehlschlag(DIERR_INPUTLOST), Roh(9, 9, 8)}, w.erfassen, w.sonst);
  ErwarteLesung(DI_OK, 8, 8, 8);
  ErwarteLesung(DIERR_INPUTLOST, 0, 0, 0);
  EXPECT_EQ(p.erfassungen, w.erwarteteErfassungen);
  ErwarteLesung(DI_OK, 1, 1, 0);
}

// Two losses followed by DI_OK make three attempts; one loss followed by DIERR_OTHERAPPHASPRIO
// makes two, as that answer ends the loop. A device that stays lost is the case that needs the
// limit.
INSTANTIATE_TEST_SUITE_P(
    Skript, Neuerfassung,
    testing::Values(Wiederholung{"SofortZurueck", {}, DI_OK, 1},
                    Wiederholung{"ZweimalVerlorenDannZurueck", {DIERR_INPUTLOST, DIERR_INPUTLOST}, DI_OK, 3},
                    Wiederholung{"ImmerVerloren", {}, DIERR_INPUTLOST, MaxNeuerfassungen},
                    Wiederholung{"AnderesProgrammHatVorrang", {}, DIERR_OTHERAPPHASPRIO, 1},
                    Wiederholung{"VerlorenDannVorrang", {DIERR_INPUTLOST}, DIERR_OTHERAPPHASPRIO, 2}),
    [](const testing::TestParamInfo<Wiederholung>& info) { return info.param.name; });

// The device has to be unacquired and destroyed before the object that created it.
TEST_F(Skriptmaus, FreigabeErstGeraetDannObjekt) {
  Bereite({});
  maus.OnDestroy();
  EXPECT_THAT(p.eintraege, testing::ElementsAre("Unacquire", "Geraet frei", "Objekt frei"));
  EXPECT_FALSE(maus.HatGeraet());
  EXPECT_EQ(maus.Acquire(), DIERR_NOTINITIALIZED);
  ErwarteLesung(DIERR_NOTINITIALIZED, 0, 0, 0);
  // A second release does nothing.
  maus.OnDestroy();
  EXPECT_EQ(p.eintraege.size(), 3u);
}

// The old device goes when the new one is created. The first read then gives 52 and not 52 - 50 =
// 2, so the previous values were reset too.
TEST_F(Skriptmaus, NeuesErzeugenGibtDasAlteGeraetFreiUndBeginntBeiNull) {
  Bereite({Roh(50, 50, 50)});
  ErwarteLesung(DI_OK, 50, 50, 50);
  Bereite({Roh(52, 52, 52)});
  EXPECT_THAT(p.eintraege, testing::ElementsAre("Unacquire", "Geraet frei", "Objekt frei"));
  ErwarteLesung(DI_OK, 52, 52, 52);
}

struct Erzeugungsfehler {
  std::string name;
  // The result of the factory; objektDa says separately whether it really delivers an object, and
  // geraet is the object's answer to CreateDevice.
  DIRESULT objekt;
  bool objektDa;
  DIRESULT geraet;
  bool fensterDa;
  DIRESULT erwartet;
};

void PrintTo(const Erzeugungsfehler& e, std::ostream* os) { *os << e.name; }

class Erzeugung : public testing::TestWithParam<Erzeugungsfehler> {
 protected:
  void TearDown() override { SetzeEingabefabrik({}); }
};

TEST_P(Erzeugung, MeldetDenErstenFehlerUndBehaeltNichts) {
  const Erzeugungsfehler& e = GetParam();
  // Declared before both wrappers, because their devices and objects log to it while being
  // destroyed.
  Protokoll p;
  // Runs once per wrapper and builds a fresh object each time, since a scripted object can hand
  // out its device just once.
  SetzeEingabefabrik([&](std::unique_ptr<IEingabeobjekt>& objekt) {
    if (e.objektDa)
      objekt = std::make_unique<SkriptObjekt>(
          p, e.geraet, std::make_unique<SkriptGeraet>(p, std::deque<Lesung>{}, std::deque<DIRESULT>{}, DI_OK));
    return e.objekt;
  });
  CDInputMouse maus;
  CDInputKeyboard tastatur;
  EXPECT_EQ(maus.CreateDevice(e.fensterDa ? EinFenster : nullptr), e.erwartet);
  EXPECT_EQ(tastatur.CreateDevice(e.fensterDa ? EinFenster : nullptr), e.erwartet);
  EXPECT_EQ(maus.HatGeraet(), DiErfolg(e.erwartet));
  EXPECT_EQ(tastatur.HatGeraet(), DiErfolg(e.erwartet));
  if (!DiErfolg(e.erwartet)) {
    // Later reads report the missing device, not the original cause: after DIERR_OTHERAPPHASPRIO
    // from creation they still give DIERR_NOTINITIALIZED.
    EXPECT_EQ(maus.ReadMouseDelta(), DIERR_NOTINITIALIZED);
    EXPECT_EQ(tastatur.ReadKeyboard(), DIERR_NOTINITIALIZED);
  }
}

// A factory that reports DI_OK but delivers no object must count as DIERR_NOTINITIALIZED,
// otherwise a null object would be used. An error from creating the device is passed on unchanged.
INSTANTIATE_TEST_SUITE_P(
    Skript, Erzeugung,
    testing::Values(Erzeugungsfehler{"Gelingt", DI_OK, true, DI_OK, true, DI_OK},
                    Erzeugungsfehler{"OhneFenster", DI_OK, true, DI_OK, false, DIERR_INVALIDPARAM},
                    Erzeugungsfehler{"ObjektScheitert", DIERR_NOTINITIALIZED, false, DI_OK, true, DIERR_NOTINITIALIZED},
                    Erzeugungsfehler{"ObjektFehltTrotzErfolg", DI_OK, false, DI_OK, true, DIERR_NOTINITIALIZED},
                    Erzeugungsfehler{"GeraetScheitert", DI_OK, true, DIERR_OTHERAPPHASPRIO, true,
                                     DIERR_OTHERAPPHASPRIO}),
    [](const testing::TestParamInfo<Erzeugungsfehler>& info) { return info.param.name; });

}  // namespace
