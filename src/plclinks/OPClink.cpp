/*
 * Connects a station to an OPC DA server and exchanges its process image with it. Starte browses
 * the server's item names; PruefeItems sorts them, assigns them to six classes, checks their
 * counts against the station's configuration and stores them with their server handles. Tausche
 * relies on that order: it looks up the first address of a block and takes the following items by
 * position. It writes the inputs first and reads the outputs afterwards. With the server
 * OPCServerHMI, digital inputs and AS-i data travel packed in words instead of in items of their
 * own.
 */
#include "plclinks/OPClink.h"

#include <algorithm>
#include <cstdlib>

#include "model/Globals.h"
#include "model/Meldung.h"
#include "platform/services/Services.h"
#include "plclinks/Analogpackung.h"
#include "plclinks/Linksteuerung.h"
#include "plclinks/Linkumgebung.h"
#include "plclinks/OpcEinstellungen.h"
#include "project/Projektdatei.h"

namespace {

constexpr int K(OpcKlasse k) { return static_cast<int>(k); }

class KeinOpcServer : public OpcDaFabrik {
 public:
  std::vector<std::string> Server() override { return {}; }
  std::unique_ptr<OpcDaServer> Verbinde(const std::string&) override { return nullptr; }
};

// An empty teil is found everywhere and erases nothing, so without the first return the loop would
// not end. Text that only forms across a cut stays: "PPAA" without "PA" becomes "PA".
void EntferneAlle(std::string& s, const std::string& teil) {
  if (teil.empty()) return;
  for (std::size_t p = s.find(teil); p != std::string::npos; p = s.find(teil, p)) s.erase(p, teil.size());
}

bool Enthaelt(const std::string& s, const std::string& teil) { return s.find(teil) != std::string::npos; }

// "[" or "_" right after the first occurrence of the stem.
bool KlammerNachStamm(const std::string& name, const std::string& stamm) {
  const std::size_t p = name.find(stamm);
  if (p == std::string::npos) return false;
  const std::size_t e = p + stamm.size();
  return e < name.size() && (name[e] == '[' || name[e] == '_');
}

bool Scheitert(const std::string& text) {
  ShowMessageBox(text, Linkmeldungstitel, MB::Ok | MB::IconWarning);
  return false;
}

struct Zerlegung {
  int art = 0;
  long zahl = 0;
};

// Splits a name into kind and number: "PAW12" gives 4 and 12, "PA3[5]" and "PA3_5" give 6 and 3.
// "PA[5]" and "PA_5" have no number before the separator and do not parse.
bool Zerlege(const std::string& name, Zerlegung& z) {
  // The longer texts must come first, since "PA" would also match the start of "PAW12" and leave
  // "W12", which is not a number.
  static const struct {
    const char* text;
    int art;
  } arten[] = {{"PAW", 4}, {"PAB", 5}, {"PA", 6}, {"PEW", 1}, {"PEB", 2}, {"PE", 3}};
  std::string rest = name;
  z.art = 0;
  for (const auto& a : arten) {
    if (rest.compare(0, std::char_traits<char>::length(a.text), a.text) != 0) continue;
    z.art = a.art;
    EntferneAlle(rest, a.text);
  }
  if (z.art == 0) return false;
  const std::size_t klammer = rest.find('[');
  if (klammer != std::string::npos) rest.resize(klammer);
  const std::size_t strich = rest.find('_');
  if (strich != std::string::npos && strich != 0) rest.resize(strich);
  if (!IstZahl(rest)) return false;
  z.zahl = std::strtol(rest.c_str(), nullptr, 10);
  return true;
}

std::int32_t& Flag(int i) { return Anwendungsdaten.Zustandsflags[i]; }

// HMI words carry the AS-i nibbles from the most significant one down, the
// first word led by a 0 nibble: slave k sits in word (k + 1) / 4 at this shift.
struct Nibbelstelle {
  std::size_t wort;
  int schieben;
};
// Slave 0 is the second nibble of the first word, shift 8; slave 2 has shift 0; slave 3 opens the
// next word at shift 12.
Nibbelstelle ASiNibbel(int erstesWort, int k) {
  const int stelle = k + 1;
  return {static_cast<std::size_t>(erstesWort + stelle / 4), 4 * (3 - stelle % 4)};
}

}  // namespace

bool IstZahl(const std::string& text) {
  if (text.empty() || text == "+" || text == "-") return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-'; });
}

// True means that the pair stands in the wrong order and a must move behind b. Parsed names
// therefore run PA, PAB, PAW, PE, PEB, PEW, with rising numbers in each kind. If either name does
// not parse the answer is false, and the pair is not swapped.
bool VergleicheOPCItems(const std::string& a, const std::string& b) {
  Zerlegung za, zb;
  if (!Zerlege(a, za) || !Zerlege(b, zb)) return false;
  return za.art < zb.art || (za.art == zb.art && za.zahl > zb.zahl);
}

void SortiereOPCItems(std::vector<std::string>& namen) {
  // Swap and start position i again, as the exchange layout expects; the
  // pairs of names that parse are bounded, so this ends.
  for (std::size_t i = 0; i < namen.size(); ++i) {
    for (std::size_t j = i + 1; j < namen.size(); ++j) {
      if (VergleicheOPCItems(namen[i], namen[j])) {
        std::swap(namen[i], namen[j]);
        // The loop's ++j turns this into i + 1, so the new name at i is compared with all later
        // ones again.
        j = i;
      }
    }
  }
}

// Station name "S1: PLC", application "App", task "Main" and variable "P" give the prefix
// "PLC.App.Main.", the filter "*PLC.App.Main.P*" and stems such as "PAW". Empty parts drop out
// together with their dot. With hmi the prefix is empty and the filter lets everything through,
// while the stems still come from the task variable.
OpcNamen BildeOpcNamen(const std::string& stationsname, const std::string& application, const std::string& task,
                       const std::string& taskVariable, bool hmi) {
  OpcNamen n;
  const std::size_t doppelpunkt = stationsname.find(':');
  const std::string teil =
      Getrimmt(doppelpunkt == std::string::npos ? stationsname : stationsname.substr(doppelpunkt + 1));
  const std::string app = Getrimmt(application), aufgabe = Getrimmt(task), v = Getrimmt(taskVariable);
  std::string p;
  if (!teil.empty()) p += teil + ".";
  if (!app.empty()) p += app + ".";
  if (!aufgabe.empty()) p += aufgabe + ".";
  n.praefix = hmi ? std::string() : p;
  n.filter = hmi ? std::string("*") : "*" + p + v + "*";
  n.stamm[K(OpcKlasse::PA)] = v + "A";
  n.stamm[K(OpcKlasse::PE)] = v + "E";
  n.stamm[K(OpcKlasse::PAB)] = v + "AB";
  n.stamm[K(OpcKlasse::PEB)] = v + "EB";
  n.stamm[K(OpcKlasse::PAW)] = v + "AW";
  n.stamm[K(OpcKlasse::PEW)] = v + "EW";
  return n;
}

// With the variable "P", "PAB4" is taken as PAB because the rest after the stem is a number, and
// "PAB[4]" because of the bracket. A bit item needs the bracket or underscore directly after its
// stem. The result Anzahl means that the item belongs to no class, and PruefeItems leaves it out.
OpcKlasse KlassifiziereOPCItem(const std::string& name, const OpcNamen& n) {
  const auto bytewort = [&](OpcKlasse k) {
    const std::string& s = n.stamm[K(k)];
    return Enthaelt(name, s) &&
           (KlammerNachStamm(name, s) || (name.size() > s.size() && IstZahl(name.substr(s.size()))));
  };
  const std::string &pa = n.stamm[K(OpcKlasse::PA)], &pe = n.stamm[K(OpcKlasse::PE)];
  if (Enthaelt(name, pa) && !Enthaelt(name, n.stamm[K(OpcKlasse::PAB)]) &&
      !Enthaelt(name, n.stamm[K(OpcKlasse::PAW)]) && KlammerNachStamm(name, pa))
    return OpcKlasse::PA;
  if (bytewort(OpcKlasse::PAB)) return OpcKlasse::PAB;
  if (bytewort(OpcKlasse::PAW)) return OpcKlasse::PAW;
  if (Enthaelt(name, pe) && !Enthaelt(name, n.stamm[K(OpcKlasse::PEB)]) &&
      !Enthaelt(name, n.stamm[K(OpcKlasse::PEW)]) && KlammerNachStamm(name, pe))
    return OpcKlasse::PE;
  if (bytewort(OpcKlasse::PEB)) return OpcKlasse::PEB;
  if (bytewort(OpcKlasse::PEW)) return OpcKlasse::PEW;
  return OpcKlasse::Anzahl;
}

// Without an installed factory the static one lists no servers, so Starte ends with its message
// instead of a null access.
OpcDaFabrik& OPClink::Fabrik() {
  static KeinOpcServer keiner;
  return m_fabrik != nullptr ? *m_fabrik : keiner;
}

const std::vector<OPClink::Item>& OPClink::Items(int station, OpcKlasse k) const {
  static const std::vector<Item> leer;
  if (!StationGueltig(station) || k == OpcKlasse::Anzahl) return leer;
  return m_stationen[station].items[K(k)];
}

bool OPClink::Verbunden(int station) const {
  return StationGueltig(station) && m_stationen[station].server != nullptr && m_stationen[station].gruppeDa;
}

// The group is removed while the server is still held, since the request goes through it. The
// items are cleared because their handles belong to this connection.
void OPClink::Trenne(Station& st) {
  if (st.server != nullptr && st.gruppeDa) st.server->EntferneGruppe(st.gruppe);
  st.server.reset();
  st.gruppeDa = false;
  st.gruppe = 0;
  for (auto& l : st.items) l.clear();
}

// The previous connection is ended before the new name is checked, so a failure from there on
// leaves the station without one. namenstamm is filled only on success, and Tausche gets to it
// only when Verbunden holds.
bool OPClink::Starte(int station, const std::string& name) {
  if (!StationGueltig(station)) return false;
  Linkumgebung& u = linkdienste::Umgebung();
  if (Flag(Zustand::EditorOffen + station) != 0) u.SchliesseSPSEditor(station, 1);
  Station& st = m_stationen[station];
  Trenne(st);
  if (name.size() > OPCMaxNamenslaenge) return false;
  // Only a server the listing found on this machine is created.
  const std::vector<std::string> bekannt = Fabrik().Server();
  if (std::find(bekannt.begin(), bekannt.end(), name) == bekannt.end()) return Scheitert(MeldungOPCFehlt);
  std::unique_ptr<OpcDaServer> server = Fabrik().Verbinde(name);
  if (server == nullptr) return Scheitert(MeldungOPCFehlt);

  const Stationsdaten& s = Stationstabelle[station];
  const projekt::Linkeinstellungen& e = projekt::ProjektLinks;
  st.hmi = name == OPCServerHMI;
  const OpcNamen namen =
      BildeOpcNamen(s.Stationname, e.OPCApplication[station], e.OPCTask[station], e.OPCTaskVariable[station], st.hmi);
  // Up to the root; a server that never refuses is not followed for ever.
  for (int i = 0; i < 256 && server->BrowseHoch(); ++i) {
  }
  server->BrowseRunter("");
  std::vector<std::string> ids;
  const int gefunden = server->DurchsucheFlach(namen.filter, ids);
  if (gefunden < 0) return false;
  if (gefunden > 0) return Scheitert(MeldungOPCFehlt);
  if (ids.size() > static_cast<std::size_t>(OPCMaxItems)) ids.resize(OPCMaxItems);
  for (std::string& id : ids)
    if (id.size() > 260) id.resize(260);

  const std::size_t doppelpunkt = s.Stationname.find(':');
  std::string gruppe =
      Getrimmt(doppelpunkt == std::string::npos ? s.Stationname : s.Stationname.substr(doppelpunkt + 1));
  if (gruppe.empty()) gruppe.push_back('*');  // not = "*": GCC 12 -O3 warns falsely (-Wrestrict)
  st.server = std::move(server);
  if (!st.server->ErzeugeGruppe(gruppe, st.gruppe)) {
    st.server.reset();
    return false;
  }
  st.gruppeDa = true;
  if (!PruefeItems(station, st, ids, namen)) {
    Trenne(st);
    return false;
  }
  for (int k = 0; k < K(OpcKlasse::Anzahl); ++k) st.namenstamm[k] = namen.stamm[k];
  return true;
}

// Sorting comes before the classification, so each class list takes over the sorted order that
// Tausche depends on. The counts must match the configuration exactly, and the first mismatch
// shows its message before any item is added to the server.
bool OPClink::PruefeItems(int station, Station& st, const std::vector<std::string>& ids, const OpcNamen& namen) {
  std::vector<std::string> liste;
  for (std::string name : ids) {
    EntferneAlle(name, namen.praefix);
    liste.push_back(std::move(name));
  }
  SortiereOPCItems(liste);
  std::vector<std::pair<OpcKlasse, std::string>> klassiert;
  int anzahl[K(OpcKlasse::Anzahl)] = {};
  for (const std::string& name : liste) {
    const OpcKlasse k = KlassifiziereOPCItem(name, namen);
    if (k == OpcKlasse::Anzahl) continue;
    ++anzahl[K(k)];
    klassiert.emplace_back(k, name);
  }
  const Stationsdaten& s = Stationstabelle[station];
  const int knoten = ASiKnoten(s);
  const bool asi = knoten > 0;
  const int asiBytes = ASiByteanzahl(knoten);
  const auto pruefe = [&](bool ok, const char* meldung) {
    if (ok) return true;
    return Scheitert(s.Stationname + ":\n\n" + meldung);
  };
  const bool hmi = st.hmi;
  // The AS-i nibbles fill positions 1 to knoten, four positions to a word: 3 slaves need 3 / 4 + 1
  // = 1 word, while 4 slaves need 2, because slave 3 opens a second one.
  const int pawSoll = hmi && asi ? knoten / 4 + s.AnzahlAA + 1 : s.AnzahlAA;
  int pewSoll = s.AnzahlAE;
  // In HMI mode two digital input bytes share a word: 2 bytes, 4 analog inputs and no AS-i give 2
  // / 2 + 4 = 5 PEW items.
  if (hmi) pewSoll = asi ? knoten / 4 + s.AnzahlDE / 2 + s.AnzahlAE + 1 : s.AnzahlDE / 2 + s.AnzahlAE;
  // Digital items are single bits, so 2 output bytes require 16 PA items. PE is not counted in HMI
  // mode, where the digital inputs travel as words.
  if (!pruefe(anzahl[K(OpcKlasse::PA)] == s.AnzahlDA * 8, MeldungOPCDigitalAus)) return false;
  if (!hmi && !pruefe(anzahl[K(OpcKlasse::PE)] == s.AnzahlDE * 8, MeldungOPCDigitalEin)) return false;
  if (!hmi && asi && !pruefe(anzahl[K(OpcKlasse::PAB)] == asiBytes, MeldungOPCASiAus)) return false;
  if (!hmi && asi && !pruefe(anzahl[K(OpcKlasse::PEB)] == asiBytes, MeldungOPCASiEin)) return false;
  if (!pruefe(anzahl[K(OpcKlasse::PAW)] == pawSoll, MeldungOPCAnalogAus)) return false;
  if (!pruefe(anzahl[K(OpcKlasse::PEW)] == pewSoll, MeldungOPCAnalogEin)) return false;

  std::vector<OpcItemDefinition> definitionen;
  for (std::size_t i = 0; i < klassiert.size(); ++i) {
    OpcItemDefinition d;
    d.id = namen.praefix + klassiert[i].second;
    d.typ = st.server->KanonischerTyp(d.id);
    d.clientHandle = static_cast<std::uint32_t>(i + 1);
    definitionen.push_back(d);
  }
  std::vector<std::uint32_t> handles;
  st.server->FuegeItemsHinzu(definitionen, handles);
  for (std::size_t i = 0; i < klassiert.size(); ++i) {
    Item it;
    it.id = definitionen[i].id;
    it.name = klassiert[i].second;
    it.typ = definitionen[i].typ;
    it.handle = i < handles.size() ? handles[i] : 0;
    st.items[K(klassiert[i].first)].push_back(std::move(it));
  }
  return true;
}

// Returns the position in the class list, not the handle, or -1 for none. The name must match
// exactly: stem "PEW" and address 256 find "PEW256" but not "PEW[256]".
int OPClink::SucheItem(const Station& st, OpcKlasse k, int adresse) const {
  const std::string gesucht = st.namenstamm[K(k)] + std::to_string(adresse);
  const auto& l = st.items[K(k)];
  for (std::size_t i = 0; i < l.size(); ++i)
    if (l[i].name == gesucht) return static_cast<int>(i);
  return -1;
}

// One round builds the inputs from the station's image, writes them, reads the outputs back, then
// refreshes the bar and pumps messages. If the first item of a configured analog or AS-i input
// block is missing, the round ends before the write; a missing analog or AS-i output block is
// merely skipped.
void OPClink::Tausche(int station) {
  if (!Verbunden(station)) return;
  Station& st = m_stationen[station];
  Stationsdaten& s = Stationstabelle[station];
  const auto& pe = st.items[K(OpcKlasse::PE)];
  const auto& peb = st.items[K(OpcKlasse::PEB)];
  const auto& pew = st.items[K(OpcKlasse::PEW)];
  std::vector<OpcWert> wPE(st.hmi ? 0 : pe.size()), wPEB(peb.size()), wPEW(pew.size());
  for (std::size_t i = 0; i < wPE.size(); ++i) wPE[i].typ = VtBool;
  for (auto& w : wPEB) w.typ = VtUI1;
  for (auto& w : wPEW) w.typ = VtUI2;
  const int de = std::clamp(s.AnzahlDE, 0, MaxDigitalBytes), da = std::clamp(s.AnzahlDA, 0, MaxDigitalBytes);
  const int ae = std::clamp(s.AnzahlAE, 0, MaxAnalogKanaele), aa = std::clamp(s.AnzahlAA, 0, MaxAnalogKanaele);
  const int knoten = ASiKnoten(s);

  if (!st.hmi) {
    for (int j = 0; j < de; ++j)
      for (int k = 0; k < 8; ++k) {
        const std::size_t p = static_cast<std::size_t>(8 * j + k);
        // -1 is VARIANT_TRUE, the true value of an OLE boolean.
        if (p < wPE.size()) wPE[p].wert = (s.BildDE[j] & (1 << k)) != 0 ? -1 : 0;
      }
  } else {
    for (int m = 0; 2 * m < de; ++m) {
      const std::size_t p = static_cast<std::size_t>(m);
      // Low byte first: the bytes 0x34 and 0x12 make the word 0x1234. A missing partner counts as
      // 0.
      const int hoch = 2 * m + 1 < de ? s.BildDE[2 * m + 1] : 0;
      if (p < wPEW.size()) wPEW[p].wert = s.BildDE[2 * m] | (hoch << 8);
    }
  }
  if (ae > 0) {
    const int p = SucheItem(st, OpcKlasse::PEW, s.AdrAnaIn[0]);
    if (p < 0) return;
    for (int i = 0; i < ae && p + i < static_cast<int>(wPEW.size()); ++i) {
      const std::int16_t wort = AnalogwortAusWert(s.WertAE[i], s.AnalogMax, s.AnalogMin);
      OpcWert& w = wPEW[static_cast<std::size_t>(p + i)];
      // A signed item gets the word as a signed number.
      if (pew[static_cast<std::size_t>(p + i)].typ == VtI2) {
        w.typ = VtI2;
        w.wert = wort;
      } else {
        w.wert = static_cast<std::uint16_t>(wort);
      }
    }
  }
  if (knoten > 0) {
    if (!st.hmi) {
      const int p = SucheItem(st, OpcKlasse::PEB, s.ASI_Adresse);
      if (p < 0) return;
      std::uint8_t gepackt[MaxASiSlaves] = {};
      const int n = PackeASiEingaenge(s, gepackt);
      for (int j = 0; j < n && p + j < static_cast<int>(wPEB.size()); ++j)
        wPEB[static_cast<std::size_t>(p + j)].wert = gepackt[j];
    } else {
      const int p = SucheItem(st, OpcKlasse::PEW, s.ASI_Adresse);
      if (p < 0) return;
      for (int k = 0; k < knoten; ++k) {
        const Nibbelstelle n = ASiNibbel(p, k);
        if (n.wort >= wPEW.size()) break;
        // Combined with OR, because up to four slaves share a word. Only the low nibble, the
        // slave's inputs, is sent.
        wPEW[n.wort].wert |= (s.ASiSlaves[k] & 0x0F) << n.schieben;
      }
    }
  }
  std::vector<std::uint32_t> handles;
  std::vector<OpcWert> werte;
  // In HMI mode wPE is empty, so PE items are not written even if the server lists some.
  for (std::size_t i = 0; i < wPE.size(); ++i) {
    handles.push_back(pe[i].handle);
    werte.push_back(wPE[i]);
  }
  for (std::size_t i = 0; i < peb.size(); ++i) {
    handles.push_back(peb[i].handle);
    werte.push_back(wPEB[i]);
  }
  for (std::size_t i = 0; i < pew.size(); ++i) {
    handles.push_back(pew[i].handle);
    werte.push_back(wPEW[i]);
  }
  (void)st.server->Schreibe(handles, werte);

  const auto& pa = st.items[K(OpcKlasse::PA)];
  const auto& pab = st.items[K(OpcKlasse::PAB)];
  const auto& paw = st.items[K(OpcKlasse::PAW)];
  handles.clear();
  // The values are read back in this order, so the PAW values lie behind all PA and PAB values:
  // with 16 PA and 4 PAB items the first PAW is gelesen[20].
  for (const auto* l : {&pa, &pab, &paw})
    for (const Item& it : *l) handles.push_back(it.handle);
  std::vector<OpcWert> gelesen;
  // A failed read leaves the outputs as they were.
  if (st.server->Lese(handles, gelesen) && gelesen.size() >= handles.size()) {
    for (int j = 0; j < da; ++j) {
      std::uint8_t b = 0;
      for (int k = 0; k < 8; ++k) {
        const std::size_t p = static_cast<std::size_t>(8 * j + k);
        if (p < pa.size() && gelesen[p].wert != 0) b |= static_cast<std::uint8_t>(1 << k);
      }
      s.BildDA[j] = b;
    }
    const std::size_t abPAB = pa.size(), abPAW = pa.size() + pab.size();
    if (aa > 0) {
      const int p = SucheItem(st, OpcKlasse::PAW, s.AdrAnaOut[0]);
      if (p >= 0)
        for (int i = 0; i < aa && p + i < static_cast<int>(paw.size()); ++i)
          s.WertAA[i] = AnalogwertAusWort(static_cast<std::uint16_t>(gelesen[abPAW + p + i].wert & 0xFFFF), s.AnalogMax,
                                          s.AnalogMin);
    }
    if (knoten > 0 && !st.hmi) {
      const int p = SucheItem(st, OpcKlasse::PAB, s.ASI_Adresse);
      if (p >= 0) {
        std::uint8_t bytes[MaxASiSlaves] = {};
        for (int j = 0; j < ASiByteanzahl(knoten) && p + j < static_cast<int>(pab.size()); ++j)
          bytes[j] = static_cast<std::uint8_t>(gelesen[abPAB + p + j].wert);
        EntpackeASiAusgaenge(s, bytes);
      }
    } else if (knoten > 0) {
      const int p = SucheItem(st, OpcKlasse::PAW, s.ASI_Adresse);
      if (p >= 0)
        for (int k = 0; k < knoten; ++k) {
          const Nibbelstelle n = ASiNibbel(p, k);
          if (n.wort >= paw.size()) break;
          const int nibble = (gelesen[abPAW + n.wort].wert >> n.schieben) & 0x0F;
          // The low nibble holds the inputs and stays; the outputs go into the high one: inputs
          // 0x5 and outputs 0xA give 0xA5.
          s.ASiSlaves[k] = static_cast<std::uint8_t>((s.ASiSlaves[k] & 0x0F) | (nibble << 4));
        }
    }
  }
  linkdienste::Umgebung().LeseStationsdaten(station);
  // Messages served here may include a Stop that disconnects this station, so st must not be used
  // after this point.
  linkdienste::Umgebung().Pumpe();
}

// Returns early without a server, which also spares the one-second wait. The items are removed
// before their group, and the group before the server is released.
void OPClink::Stoppe(int station) {
  if (!StationGueltig(station)) return;
  Station& st = m_stationen[station];
  if (st.server == nullptr) return;
  services::Timers().KillTimer(Zeitgeberbesitzer(), TimerAustausch);
  linkdienste::Umgebung().Warte(1000);
  std::vector<std::uint32_t> handles;
  for (const auto& l : st.items)
    for (const Item& it : l) handles.push_back(it.handle);
  if (st.gruppeDa) st.server->EntferneItems(handles);
  Trenne(st);
}

// Drops the connections without asking the servers to remove items or groups, and lets Fabrik fall
// back to the empty factory.
void OPClink::Zuruecksetzen() {
  for (Station& st : m_stationen) {
    st.server.reset();
    st.gruppeDa = false;
    for (auto& l : st.items) l.clear();
  }
  m_fabrik = nullptr;
}

OPClink& TheOPClink() {
  static OPClink link;
  return link;
}
