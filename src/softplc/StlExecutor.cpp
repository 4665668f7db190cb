// The cycle: station inputs into the store, OB 100 in the first cycle of a
// run, OB 1 with every block it calls, the outputs back into the station.

#include "softplc/StlExecutor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "softplc/SpsUmgebung.h"
#include "softplc/StlCode.h"

struct StlExecutor::Abbild {
  SpsLaufzeit Laufzeit;
  SpsDatenbereich Daten;
  uint16_t Timerwert[SpsAnzahlTimer];
  uint8_t Timerstatus[SpsAnzahlTimer];
  uint16_t Zaehlerwert[SpsAnzahlZaehler];
  uint8_t Zaehlerstatus[SpsAnzahlZaehler];
  uint8_t Datenbaustein[SpsAnzahlDatenbausteine][SpsGroesseDatenbaustein];
  std::array<uint32_t, SpsAnzahlTimer> restzeit;
};

StlExecutor::StlExecutor(int station, SpsSpeicher& speicher)
    : station_(station),
      sp_(speicher),
      bitBasis_{speicher.Daten.A, speicher.Daten.E, speicher.Daten.M},
      bitGroesse_{SpsGroesseA, SpsGroesseE, SpsGroesseM},
      lebt_(std::make_shared<bool>(true)),
      abbild_(std::make_unique<Abbild>()) {
  for (int t = 0; t < SpsAnzahlTimer; ++t) restzeit_[static_cast<size_t>(t)] = sp_.Timerwert[t];
}

StlExecutor::~StlExecutor() { *lebt_ = false; }

void StlExecutor::setzeZeitscheibe(std::chrono::nanoseconds scheibe, int pruefAbstand) {
  scheibe_ = scheibe;
  pruefAbstand_ = std::max(1, pruefAbstand);
}

int StlExecutor::sucheBaustein(int32_t typ, int32_t nummer) const {
  const int n = std::clamp(sp_.Laufzeit.Bausteinanzahl, 0, SpsMaxBausteine);
  for (int i = 0; i < n; ++i)
    if (sp_.Bausteine[i].Typ == typ && sp_.Bausteine[i].Nummer == nummer) return i;
  return -1;
}

bool StlExecutor::InitialisiereSPS() {
  SpsLaufzeit& l = sp_.Laufzeit;
  SpsDatenbereich& d = sp_.Daten;
  l.Aufruftiefe = 0;
  const int ob1 = sucheBaustein(SpsTypOB, 1);
  if (ob1 < 0) return false;
  l.AktuellerBaustein = ob1;
  l.AktuelleAnweisung = 0;
  l.Klammertiefe = 0;
  d.Akku1 = d.Akku2 = d.Akku3 = d.Akku4 = 0;
  d.AnzeigeZeitZaehlerwert = 0;
  d.AnzeigeZeitZaehlerGueltig = 0;
  d.Statuswort = 0;
  d.AR1 = d.AR2 = 0;
  d.AnzeigeSonderwert = 0;
  d.AnzeigeSonderwertGueltig = 0;
  l.LaufendeTimerAnzahl = 0;
  l.ErsterZyklus = 1;
  std::memset(d.A, 0, sizeof d.A);
  std::memset(d.E, 0, sizeof d.E);
  std::memset(d.PE, 0, sizeof d.PE);
  std::memset(d.PA, 0, sizeof d.PA);
  std::memset(sp_.Timerstatus, 0, sizeof sp_.Timerstatus);
  std::memset(sp_.Zaehlerwert, 0, sizeof sp_.Zaehlerwert);
  std::memset(sp_.Zaehlerstatus, 0, sizeof sp_.Zaehlerstatus);
  for (int t = 0; t < SpsAnzahlTimer; ++t) restzeit_[static_cast<size_t>(t)] = restzeit(t);
  timerLaufen_ = false;
  abbruch_ = Abbruch::Keiner;
  SpsUmgebung::setzeWandlungsfehler(false);
  return true;
}

// ---- Station image exchange ------------------------------------------------

void StlExecutor::eingaengeLesen() {
  SpsStationsbild b = SpsUmgebung::stationsbild(station_);
  SpsDatenbereich& d = sp_.Daten;
  for (int k = 0; k < b.anzahlDE; ++k)
    if (b.adrDE[k] >= 0 && b.adrDE[k] < SpsGroesseE) d.E[b.adrDE[k]] = b.bildDE[k];
  const double spanne = b.analogMax - b.analogMin;
  for (int k = 0; k < b.anzahlAE; ++k) {
    // A range of zero width or a value outside the word gives a bounded word.
    double w = spanne != 0.0 ? std::trunc(b.wertAE[k] / spanne * 27648.0) : 0.0;
    if (!(w == w)) w = 0.0;
    w = std::clamp(w, -32768.0, 32767.0);
    SpsSchreibeWort(d.PE, SpsGroessePE, b.adrAE[k], static_cast<uint16_t>(static_cast<int32_t>(w)));
  }
  if (b.asi) {
    // Byte 0 carries node 0, byte j the nodes 2j - 1 (high half) and 2j (low
    // half): with an even count the last byte holds the last node alone.
    auto ein = [&](int knoten) { return knoten < b.asiKnoten ? b.asiSlaves[knoten] & 0x0F : 0; };
    for (int j = 0; b.asiKnoten > 0 && 2 * j <= b.asiKnoten; ++j) {
      const int adr = b.asiAdresse + j;
      if (adr < 0 || adr >= SpsGroessePE) continue;
      d.PE[adr] = static_cast<uint8_t>(j == 0 ? ein(0) : (ein(2 * j - 1) << 4) | ein(2 * j));
    }
  }
}

void StlExecutor::ausgaengeSchreiben() {
  SpsStationsbild b = SpsUmgebung::stationsbild(station_);
  const SpsDatenbereich& d = sp_.Daten;
  for (int k = 0; k < b.anzahlDA; ++k)
    if (b.adrDA[k] >= 0 && b.adrDA[k] < SpsGroesseA) b.bildDA[k] = d.A[b.adrDA[k]];
  for (int k = 0; k < b.anzahlAA; ++k) {
    const uint16_t w = SpsLiesWort(d.PA, SpsGroessePA, b.adrAA[k]);
    b.wertAA[k] = w * (b.analogMax - b.analogMin) / 27648.0;
  }
  if (b.asi) {
    // The bytes as the inputs lay them out; only configured nodes are written.
    for (int j = 0; b.asiKnoten > 0 && 2 * j <= b.asiKnoten; ++j) {
      const int adr = b.asiAdresse + j;
      if (adr < 0 || adr >= SpsGroessePA) continue;
      const uint8_t v = d.PA[adr];
      auto hoch = [&](int knoten, int nibble) {
        if (knoten >= b.asiKnoten) return;
        b.asiSlaves[knoten] = static_cast<uint8_t>((b.asiSlaves[knoten] & 0x0F) | ((nibble & 0x0F) << 4));
      };
      if (j == 0) {
        hoch(0, v);
      } else {
        hoch(2 * j - 1, v >> 4);
        hoch(2 * j, v);
      }
    }
  }
}

// ---- Faults ------------------------------------------------------------------

void StlExecutor::fehler(const std::string& text, Abbruch abbruch) {
  sichereAlleDb();
  SpsUmgebung::setzeLaeuft(false);
  if (abbruch == Abbruch::Sofort) abbruch_ = Abbruch::Sofort;
  SpsUmgebung::meldung(text);
}

void StlExecutor::bereichsfehler() {
  if (abbruch_ == Abbruch::Sofort) return;
  const SpsLaufzeit& l = sp_.Laufzeit;
  const Baustein& b = sp_.Bausteine[l.AktuellerBaustein];
  fehler("Unzulässiger Operand in Zeile " + std::to_string(b.Startzeile + l.AktuelleAnweisung) + " der Station Nr. " +
             std::to_string(station_ + 1) + " (außerhalb des Speichers) !\n\nProgramm wird abgebrochen.",
         Abbruch::Sofort);
}

// Out of line: the text is built only when it is needed.
void StlExecutor::programmfehler(Programmfehler art, int zeile) {
  const std::string station = std::to_string(station_ + 1);
  const char* const abbruch = " !\n\nProgramm wird abgebrochen.";
  switch (art) {
    case Programmfehler::ZuvieleKlammern:
      fehler("Keine Verzweigung zum Schliessen in der Station Nr. " + station + " (zuviele ')'" + abbruch,
             Abbruch::Sofort);
      break;
    case Programmfehler::Klammerstack:
      fehler("Klammerstack der Station Nr. " + station + " enthält mehr als 7 Verschachtelungen" + abbruch,
             Abbruch::Sofort);
      break;
    case Programmfehler::Sprungziel:
      fehler("Sprungziel außerhalb des Bausteins in Zeile " + std::to_string(zeile) + " der Station Nr. " + station +
                 abbruch,
             Abbruch::Sofort);
      break;
    case Programmfehler::Aufruftiefe:
      fehler("Mehr als " + std::to_string(SpsMaxAufruftiefe) + " verschachtelte Bausteinaufrufe in der Station Nr. " +
                 station + abbruch,
             Abbruch::Sofort);
      break;
  }
}

void StlExecutor::wandlungsfehler() { SpsUmgebung::setzeWandlungsfehler(true); }

// ---- Status display ------------------------------------------------------------

void StlExecutor::ansichtAbfragen() {
  anzeige_ = ansicht_ ? ansicht_->statusAnzeige() : nullptr;
  if (!anzeige_) return;
  ersteZeile_ = ansicht_->ersteSichtbareZeile();
  sichtbar_ = std::clamp(ansicht_->formatUnterkante() / 16, 0, StlAnzeigeZeilen);
  anzeige_->sichtbareZeilen = sichtbar_;
}

void StlExecutor::loescheMarken(int von, int bis) {
  von = std::max(von, ersteZeile_);
  bis = std::min(bis, ersteZeile_ + sichtbar_);
  for (int z = von; z < bis; ++z) anzeige_->gueltig[static_cast<size_t>(z - ersteZeile_)] = 0;
}

void StlExecutor::loescheRegistermarken() {
  sp_.Daten.AnzeigeZeitZaehlerGueltig = 0;
  sp_.Daten.AnzeigeSonderwertGueltig = 0;
}

void StlExecutor::zeigeStatus(uint16_t opcode, Folge folge, int zeile) {
  const Baustein& b = sp_.Bausteine[sp_.Laufzeit.AktuellerBaustein];
  const int letzte = ersteZeile_ + sichtbar_;
  const int naechsteZeile = zeile + 1;
  if (!ersterDurchlauf_) {
    ersterDurchlauf_ = true;
    loescheMarken(ersteZeile_, b.Startzeile);
    loescheMarken(b.Startzeile + b.Anweisungsanzahl, letzte);
  }
  if (folge == Springen) {
    const int ziel = b.Startzeile + sprungziel_;
    if (ziel >= naechsteZeile) {
      loescheMarken(naechsteZeile, ziel);
    } else {
      loescheMarken(ersteZeile_, ziel);
      loescheMarken(naechsteZeile, letzte);
    }
    loescheRegistermarken();
  }
  if (folge == Bausteinende) {
    loescheMarken(naechsteZeile, b.Startzeile + b.Anweisungsanzahl);
    loescheRegistermarken();
  }
  if (zeile >= ersteZeile_ && zeile < letzte) {
    const auto slot = static_cast<size_t>(zeile - ersteZeile_);
    if (StlOpcodeUeberspringen(opcode)) {
      anzeige_->gueltig[slot] = 0;
    } else {
      std::memcpy(anzeige_->satz[slot].data(), &sp_.Daten, SpsStatussatzGroesse);
      anzeige_->gueltig[slot] = 1;
    }
    loescheRegistermarken();
  }
}

// ---- Jumps ---------------------------------------------------------------------

void StlExecutor::sprungliste(uint32_t operand) {
  int32_t& sprungziel = sprungziel_;
  const SpsLaufzeit& l = sp_.Laufzeit;
  const Baustein& b = sp_.Bausteine[l.AktuellerBaustein];
  const auto eigenes = static_cast<int32_t>(operand);
  sprungziel = eigenes;
  const uint32_t v = static_cast<uint32_t>(sp_.Daten.Akku1) & 0xFFFFu;
  if (v > 255) return;
  uint32_t zaehler = v;
  for (int i = l.AktuelleAnweisung + 1; i < b.Anweisungsanzahl; ++i) {
    const uint16_t op = b.Opcode[i];
    if (op == SprSPA) {
      if (zaehler == 0) {
        sprungziel = static_cast<int32_t>(b.Operand[i]);
        return;
      }
      --zaehler;
    } else if (op != OpKommentarzeile && op != OpLeerzeile) {
      return;
    }
    if (i >= eigenes) return;
  }
}

// ---- Dispatch ------------------------------------------------------------------

namespace {
// Dense number of each instruction family, so the dispatch below is one jump
// table instead of a search over the sparse word codes.
enum Fall : uint8_t {
  FallSonst,
  FallU,
  FallUN,
  FallO,
  FallON,
  FallX,
  FallXN,
  FallZuweisung,
  FallS,
  FallR,
  FallFP,
  FallFN,
  FallKlammerZu,
  FallKlammerAuf,
  FallNOT,
  FallSET,
  FallCLR,
  FallSAVE,
  FallL,
  FallT,
  FallAkku,
  FallGanzzahl,
  FallVergleich,
  FallGleitpunkt,
  FallUmwandlung,
  FallWortlogik,
  FallSchieben,
  FallZeitglied,
  FallZaehler,
  FallFreigabe,
  FallCALL,
  FallCC,
  FallUC,
  FallParameter,
  FallBE,
  FallBEB,
};
constexpr int FallTabellengroesse = 2048;

constexpr std::array<uint8_t, FallTabellengroesse> baueFalltabelle() {
  std::array<uint8_t, FallTabellengroesse> t{};
  auto setze = [&t](std::initializer_list<uint16_t> ops, Fall f) {
    for (const uint16_t o : ops) t[o] = f;
  };
  // Words with a family of their own.
  constexpr std::pair<uint16_t, Fall> einzeln[] = {
      {OpU, FallU},
      {OpUN, FallUN},
      {OpO, FallO},
      {OpON, FallON},
      {OpX, FallX},
      {OpXN, FallXN},
      {OpZuweisung, FallZuweisung},
      {OpS, FallS},
      {OpR, FallR},
      {OpFP, FallFP},
      {OpFN, FallFN},
      {OpKlammerZu, FallKlammerZu},
      {OpNOT, FallNOT},
      {OpSET, FallSET},
      {OpCLR, FallCLR},
      {OpSAVE, FallSAVE},
      {OpL, FallL},
      {OpT, FallT},
      {OpFR, FallFreigabe},
      {OpCALL, FallCALL},
      {OpCC, FallCC},
      {OpUC, FallUC},
      {OpBEB, FallBEB},
  };
  for (const auto& [o, f] : einzeln) t[o] = f;
  setze({OpUKlammer, OpUNKlammer, OpOKlammer, OpONKlammer, OpXKlammer, OpXNKlammer}, FallKlammerAuf);
  setze({OpDEC, OpENT, OpINC, OpLEAVE, OpPOP, OpPUSH, OpTAK}, FallAkku);
  setze({OpPlusD, OpMinusD, OpMalD, OpDurchD, OpMOD, OpPlusI, OpMinusI, OpMalI, OpDurchI, OpKonstanteAddieren},
        FallGanzzahl);
  setze({OpGleichD, OpUngleichD, OpKleinerGleichD, OpGroesserGleichD, OpGroesserD, OpKleinerD, OpGleichR, OpUngleichR,
         OpKleinerGleichR, OpGroesserGleichR, OpGroesserR, OpKleinerR, OpGleichI, OpUngleichI, OpKleinerGleichI,
         OpGroesserGleichI, OpGroesserI, OpKleinerI},
        FallVergleich);
  setze({OpPlusR, OpMinusR, OpMalR, OpDurchR, OpABS, OpACOS, OpASIN, OpATAN, OpCOS, OpEXP, OpLN, OpSIN, OpSQR, OpSQRT,
         OpTAN},
        FallGleitpunkt);
  setze({OpBTD, OpBTI, OpDTB, OpDTR, OpINVD, OpINVI, OpITB, OpITD, OpNEGD, OpNEGI, OpNEGR, OpRND, OpRNDPlus, OpRNDMinus,
         OpTAD, OpTAW, OpTRUNC},
        FallUmwandlung);
  setze({OpOD, OpOW, OpUD, OpUW, OpXOD, OpXOW}, FallWortlogik);
  setze({OpRLD, OpRLDA, OpRRD, OpRRDA, OpSLD, OpSLW, OpSRD, OpSRW, OpSSD, OpSSI}, FallSchieben);
  setze({OpSI, OpSV, OpSE, OpSS, OpSA}, FallZeitglied);
  setze({OpZV, OpZR, OpLC}, FallZaehler);
  setze({ParIN, ParOUT, ParHI_LIM, ParLO_LIM, ParBIPOLAR, ParRET_VAL}, FallParameter);
  setze({OpBEA, OpBE}, FallBE);
  return t;
}
constexpr std::array<uint8_t, FallTabellengroesse> Falltabelle = baueFalltabelle();

inline Fall fallVon(uint16_t op) { return op < FallTabellengroesse ? static_cast<Fall>(Falltabelle[op]) : FallSonst; }
}  // namespace

// Calls, block ends and jumps; the other families run in the cycle itself.
inline StlExecutor::Folge StlExecutor::ausfuehren(uint16_t op, uint16_t art, uint32_t operand) {
  uint16_t& s = sp_.Daten.Statuswort;
  Folge folge = Weiter;
  switch (fallVon(op)) {
    case FallCALL:
      BearbeiteCALL(art, operand);
      break;
    case FallCC:
      BearbeiteCC(art, operand);
      break;
    case FallUC:
      BearbeiteUC(art, operand);
      break;
    case FallParameter:
      BearbeiteParameter(op, art, operand);
      break;

    case FallBE:
      s = static_cast<uint16_t>((s & ~(SpsStwER | SpsStwOR | SpsStwOS)) | SpsStwSTA);
      folge = Bausteinende;
      break;
    case FallBEB:
      if (s & SpsStwVKE) {
        s = static_cast<uint16_t>((s & ~(SpsStwER | SpsStwOR | SpsStwOS)) | SpsStwVKE | SpsStwSTA);
        folge = Bausteinende;
      }
      break;
    default:
      return springen(op, operand);
  }
  if (abbruch_ != Abbruch::Keiner) return Abbrechen;
  return folge;
}

// Jumps, kept apart so the common instructions above stay a small switch.
StlExecutor::Folge StlExecutor::springen(uint16_t op, uint32_t operand) {
  SpsDatenbereich& d = sp_.Daten;
  uint16_t& s = d.Statuswort;
  Folge folge = Weiter;
  auto springe = [&](bool bedingung) {
    if (bedingung) {
      sprungziel_ = static_cast<int32_t>(operand);
      folge = Springen;
    }
  };
  const bool vke = (s & SpsStwVKE) != 0;
  const bool cc1 = (s & SpsStwCC1) != 0, cc0 = (s & SpsStwCC0) != 0;
  switch (op) {
    case SprSPA:
      springe(true);
      break;
    case SprSPL:
      sprungliste(operand);
      folge = Springen;
      break;
    case SprSPB:
    case SprSPBN:
      springe(op == SprSPB ? vke : !vke);
      s = static_cast<uint16_t>((s & ~(SpsStwER | SpsStwOR)) | SpsStwVKE | SpsStwSTA);
      break;
    case SprSPBB:
    case SprSPBNB:
      springe(op == SprSPBB ? vke : !vke);
      s = static_cast<uint16_t>(vke ? (s | SpsStwBIE) : (s & ~SpsStwBIE));
      s = static_cast<uint16_t>((s & ~(SpsStwER | SpsStwOR)) | SpsStwVKE | SpsStwSTA);
      break;
    case SprSPBI:
    case SprSPBIN: {
      const bool bie = (s & SpsStwBIE) != 0;
      springe(op == SprSPBI ? bie : !bie);
      s = static_cast<uint16_t>((s & ~(SpsStwER | SpsStwOR)) | SpsStwSTA);
      break;
    }
    case SprSPO:
      springe((s & SpsStwOV) != 0);
      break;
    case SprSPS:
      if (s & SpsStwOS) {
        springe(true);
        s = static_cast<uint16_t>(s & ~SpsStwOS);
      }
      break;
    case SprSPZ:
      springe(!cc1 && !cc0);
      break;
    case SprSPN:
      springe(cc1 != cc0);
      break;
    case SprSPP:
      springe(cc1 && !cc0);
      break;
    case SprSPM:
      springe(!cc1 && cc0);
      break;
    case SprSPMZ:
      springe(!cc1);
      break;
    case SprSPPZ:
      springe(!cc0);
      break;
    case SprSPU:
      springe(cc1 && cc0);
      break;
    case SprLOOP: {
      const uint32_t a = static_cast<uint32_t>(d.Akku1);
      if (a & 0xFFFFu) {
        d.Akku1 = static_cast<int32_t>((a & 0xFFFF0000u) | ((a - 1) & 0xFFFFu));
        springe(true);
        if (ersteSchleife_ && anzeige_) {
          ersteSchleife_ = false;
          loescheMarken(ersteZeile_, ersteZeile_ + sichtbar_);
        }
      }
      break;
    }
    default:
      break;  // lines without a statement and statements without effect here
  }
  return folge;
}

// ---- The cycle -----------------------------------------------------------------

void StlExecutor::sichereDb(uint32_t db) {
  std::memcpy(abbild_->Datenbaustein[db], sp_.Datenbaustein[db], sizeof sp_.Datenbaustein[db]);
  dbGesichert_[db] = true;
}

void StlExecutor::sichereAlleDb() {
  if (alleDbGesichert_) return;
  for (uint32_t db = 0; db < static_cast<uint32_t>(SpsAnzahlDatenbausteine); ++db)
    if (!dbGesichert_[db]) sichereDb(db);
  alleDbGesichert_ = true;
}

void StlExecutor::stelleAbbildHer() {
  const Abbild& a = *abbild_;
  sp_.Laufzeit = a.Laufzeit;
  sp_.Daten = a.Daten;
  std::memcpy(sp_.Timerwert, a.Timerwert, sizeof a.Timerwert);
  std::memcpy(sp_.Timerstatus, a.Timerstatus, sizeof a.Timerstatus);
  std::memcpy(sp_.Zaehlerwert, a.Zaehlerwert, sizeof a.Zaehlerwert);
  std::memcpy(sp_.Zaehlerstatus, a.Zaehlerstatus, sizeof a.Zaehlerstatus);
  // A block never copied was never written: it still holds its starting value.
  for (int db = 0; db < SpsAnzahlDatenbausteine; ++db)
    if (dbGesichert_[static_cast<size_t>(db)])
      std::memcpy(sp_.Datenbaustein[db], a.Datenbaustein[db], sizeof sp_.Datenbaustein[db]);
  restzeit_ = a.restzeit;
}

bool StlExecutor::FuehreZyklusAus() {
  if (!SpsUmgebung::laeuft()) return true;
  // The owner may go away while a message is let through; from then on
  // nothing of this object may be touched.
  const std::shared_ptr<bool> lebt = lebt_;
  SpsLaufzeit& l = sp_.Laufzeit;
  SpsDatenbereich& d = sp_.Daten;

  Abbild& a = *abbild_;
  a.Laufzeit = l;
  a.Daten = d;
  std::memcpy(a.Timerwert, sp_.Timerwert, sizeof a.Timerwert);
  std::memcpy(a.Timerstatus, sp_.Timerstatus, sizeof a.Timerstatus);
  std::memcpy(a.Zaehlerwert, sp_.Zaehlerwert, sizeof a.Zaehlerwert);
  std::memcpy(a.Zaehlerstatus, sp_.Zaehlerstatus, sizeof a.Zaehlerstatus);
  a.restzeit = restzeit_;
  dbGesichert_.fill(false);
  alleDbGesichert_ = false;

  eingaengeLesen();

  d.Statuswort = 0;
  l.Aufruftiefe = 0;
  aufrufAnstehend_ = false;
  abbruch_ = Abbruch::Keiner;
  l.Bausteinanzahl = std::clamp(l.Bausteinanzahl, 0, SpsMaxBausteine);
  l.Klammertiefe = std::clamp(l.Klammertiefe, 0, SpsMaxKlammertiefe);
  const int ob1 = sucheBaustein(SpsTypOB, 1);
  if (ob1 < 0) {
    fehler("Fehler in der Programmstruktur von Station Nr. " + std::to_string(station_ + 1) + "!", Abbruch::Sofort);
    return true;
  }
  const int ob100 = sucheBaustein(SpsTypOB, 100);
  l.AktuellerBaustein = ob1;
  l.AktuelleAnweisung = 0;
  zyklusFertig_ = false;
  ersteSchleife_ = true;
  ersterDurchlauf_ = false;
  ansichtAbfragen();

  using Uhr = std::chrono::steady_clock;
  auto letztePumpe = Uhr::now();
  int bisPruefung = pruefAbstand_;
  uint64_t anzahl = 0;

  // OB 100 is entered before OB 1's first instruction, once per run.
  if (l.ErsterZyklus == 1 && ob100 >= 0) {
    l.Aufrufstapel[l.Aufruftiefe++] = {l.AktuellerBaustein, l.AktuelleAnweisung};
    l.AktuellerBaustein = ob100;
    l.AktuelleAnweisung = 0;
    l.ErsterZyklus = 0;
  }
  // The position lives in locals; the store gets it where handlers read it.
  const Baustein* b = &sp_.Bausteine[l.AktuellerBaustein];
  int i = 0;
  int letzte = b->Anweisungsanzahl - 1;
  // Instructions 0 .. grenze-1 may run; a block of bad size allows none.
  auto grenzeVon = [](int letzteAnweisung) {
    return letzteAnweisung < 0 || letzteAnweisung >= SpsMaxAnweisungen ? 0u
                                                                       : static_cast<uint32_t>(letzteAnweisung) + 1u;
  };
  uint32_t grenze = grenzeVon(letzte);
  StlStatusAnzeige* anzeige = anzeige_;
  uint16_t op = 0, art = 0;
  uint32_t operand = 0;
  Folge folge = Weiter;

  // Each family ends with its own fetch and dispatch of the next instruction
  // (one indirect jump per family predicts far better than one shared jump).
  // Only the plain step to the next instruction is taken there; everything
  // else goes through the common tail below.
  static void* const ziele[] = {
      &&fSonst,      &&fU,         &&fUN,       &&fO,         &&fON,        &&fX,          &&fXN,        &&fZuweisung,
      &&fS,          &&fR,         &&fFP,       &&fFN,        &&fKlammerZu, &&fKlammerAuf, &&fNOT,       &&fSET,
      &&fCLR,        &&fSAVE,      &&fL,        &&fT,         &&fAkku,      &&fGanzzahl,   &&fVergleich, &&fGleitpunkt,
      &&fUmwandlung, &&fWortlogik, &&fSchieben, &&fZeitglied, &&fZaehler,   &&fFreigabe,   &&fSonst,     &&fSonst,
      &&fSonst,      &&fSonst,     &&fSonst,    &&fSonst,
  };
  static_assert(sizeof ziele / sizeof ziele[0] == FallBEB + 1);

#define STL_HOLEN()                                            \
  do {                                                         \
    if (static_cast<uint32_t>(i) >= grenze) goto sprungfehler; \
    op = b->Opcode[i];                                         \
    art = b->Operandenart[i];                                  \
    operand = b->Operand[i];                                   \
    l.AktuelleAnweisung = i;                                   \
    ++anzahl;                                                  \
    goto* ziele[fallVon(op)];                                  \
  } while (0)
#define STL_WEITER()                                                      \
  do {                                                                    \
    if (abbruch_ != Abbruch::Keiner) goto ende;                           \
    if (bisPruefung > 1 && !anzeige && !aufrufAnstehend_ && i < letzte) { \
      --bisPruefung;                                                      \
      ++i;                                                                \
      STL_HOLEN();                                                        \
    }                                                                     \
    folge = Weiter;                                                       \
    goto nachfolge;                                                       \
  } while (0)

holen:
  if (zyklusFertig_) goto ende;
  STL_HOLEN();

fU:
  BearbeiteUnd(art, operand);
  STL_WEITER();
fUN:
  BearbeiteUndNicht(art, operand);
  STL_WEITER();
fO:
  BearbeiteOder(art, operand);
  STL_WEITER();
fON:
  BearbeiteOderNicht(art, operand);
  STL_WEITER();
fX:
  BearbeiteExklusivOder(art, operand);
  STL_WEITER();
fXN:
  BearbeiteExklusivOderNicht(art, operand);
  STL_WEITER();
fZuweisung:
  BearbeiteZuweisung(art, operand);
  STL_WEITER();
fS:
  BearbeiteSetzen(art, operand);
  STL_WEITER();
fR:
  BearbeiteRuecksetzen(art, operand);
  STL_WEITER();
fFP:
  BearbeiteFlankePositiv(art, operand);
  STL_WEITER();
fFN:
  BearbeiteFlankeNegativ(art, operand);
  STL_WEITER();
fKlammerZu:
  if (l.Klammertiefe <= 0) {
    programmfehler(Programmfehler::ZuvieleKlammern, 0);
    goto ende;
  }
  BearbeiteKlammerZu();
  STL_WEITER();
fKlammerAuf:
  if (l.Klammertiefe >= SpsMaxKlammertiefe || l.Klammertiefe < 0) {
    programmfehler(Programmfehler::Klammerstack, 0);
    goto ende;
  }
  klammerAuf(op);
  STL_WEITER();
fNOT:
  d.Statuswort = static_cast<uint16_t>((d.Statuswort ^ SpsStwVKE) | SpsStwSTA);
  STL_WEITER();
fSET:
  d.Statuswort = static_cast<uint16_t>((d.Statuswort | SpsStwVKE | SpsStwSTA) & ~(SpsStwER | SpsStwOR));
  STL_WEITER();
fCLR:
  d.Statuswort = static_cast<uint16_t>(d.Statuswort & ~(SpsStwER | SpsStwVKE | SpsStwSTA | SpsStwOR));
  STL_WEITER();
fSAVE:
  d.Statuswort =
      static_cast<uint16_t>((d.Statuswort & SpsStwVKE) ? (d.Statuswort | SpsStwBIE) : (d.Statuswort & ~SpsStwBIE));
  STL_WEITER();
fL:
  BearbeiteLaden(art, operand);
  STL_WEITER();
fT:
  BearbeiteTransferieren(art, operand);
  STL_WEITER();
fAkku:
  BearbeiteAkkuBefehl(op);
  STL_WEITER();
fGanzzahl:
  BearbeiteGanzzahlArithmetik(op, operand);
  STL_WEITER();
fVergleich:
  BearbeiteVergleich(op);
  STL_WEITER();
fGleitpunkt:
  BearbeiteGleitpunkt(op);
  STL_WEITER();
fUmwandlung:
  BearbeiteUmwandlung(op);
  STL_WEITER();
fWortlogik:
  BearbeiteWortlogik(op);
  STL_WEITER();
fSchieben:
  BearbeiteSchieben(op);
  STL_WEITER();
fZeitglied:
  BearbeiteZeitglied(art, operand);
  STL_WEITER();
fZaehler:
  BearbeiteZaehler(op, operand);
  STL_WEITER();
fFreigabe:
  BearbeiteFreigabe(art, operand);
  STL_WEITER();
#undef STL_WEITER
#undef STL_HOLEN

  // Calls, block ends and jumps.
fSonst:
  folge = ausfuehren(op, art, operand);
  if (folge == Abbrechen) goto ende;

nachfolge:
  if (--bisPruefung <= 0) {
    bisPruefung = pruefAbstand_;
    const auto jetzt = Uhr::now();
    if (jetzt - letztePumpe >= scheibe_) {
      ausgefuehrt_ += anzahl;
      anzahl = 0;
      sichereAlleDb();
      SpsUmgebung::pumpeNachricht();
      if (!*lebt) return false;
      // A cycle that does not end stops when RUN goes off.
      if (!SpsUmgebung::laeuft()) {
        abbruch_ = Abbruch::Sofort;
        goto ende;
      }
      ansichtAbfragen();
      anzeige = anzeige_;
      letztePumpe = Uhr::now();
    }
  }

  if (anzeige) zeigeStatus(op, folge, b->Startzeile + i);

  if (aufrufAnstehend_) {
    aufrufAnstehend_ = false;
    if (l.Aufruftiefe >= SpsMaxAufruftiefe) {
      programmfehler(Programmfehler::Aufruftiefe, 0);
      goto ende;
    }
    l.Aufrufstapel[l.Aufruftiefe++] = {l.AktuellerBaustein, i + 1};
    l.AktuellerBaustein = anstehenderBaustein_;
    b = &sp_.Bausteine[anstehenderBaustein_];
    letzte = b->Anweisungsanzahl - 1;
    grenze = grenzeVon(letzte);
    i = 0;
  }

  // Next position.
  if (folge == Springen) {
    i = sprungziel_;
    goto holen;
  }
  if (folge == Bausteinende) i = letzte;
  if (i < letzte) {
    ++i;
    goto holen;
  }
  // The block has ended; so has every caller whose return position is at
  // or beyond its last instruction.
  for (;;) {
    if (l.AktuellerBaustein == ob1 || l.Aufruftiefe <= 0) {
      zyklusFertig_ = true;
      break;
    }
    const SpsAufrufeintrag e = l.Aufrufstapel[--l.Aufruftiefe];
    l.AktuellerBaustein = std::clamp(e.Baustein, 0, l.Bausteinanzahl - 1);
    b = &sp_.Bausteine[l.AktuellerBaustein];
    letzte = b->Anweisungsanzahl - 1;
    grenze = grenzeVon(letzte);
    i = e.Anweisung;
    d.Statuswort = static_cast<uint16_t>(d.Statuswort & ~SpsStwER);
    if (i < letzte) break;
  }
  goto holen;

sprungfehler:
  programmfehler(Programmfehler::Sprungziel, b->Startzeile);

ende:
  l.AktuelleAnweisung = i;
  ausgefuehrt_ += anzahl;

  if (abbruch_ == Abbruch::Sofort) return true;

  if (SpsUmgebung::pausiert()) stelleAbbildHer();
  ausgaengeSchreiben();
  if (ansicht_) {
    ansicht_->ausgaengeGeschrieben(station_);
    ansicht_->statusAnzeigeNeuZeichnen();
  }
  return true;
}
