/*
 * Turns the wiring held by a WireDlgModell into text and line commands, one page at a time. The
 * constructor derives line height and lines per page, BerechneSeiten sets the page count and
 * empties the lane table, and DruckeSeite draws a page, counted from 1, as list or schema and adds
 * the footer. List pages hand nothing on to each other. Schema pages pass their open wires on
 * through m_bahnen, so each must be drawn once, in ascending order, after BerechneSeiten.
 */
#include "app/PrintLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/Feldtext.h"
#include "platform/text/CNumbers.h"

// At q = 300 the numbers 0 to 9 give 15, 30, 60, 90, 120, 200, 400, 600, 800 and 1400 dots; a
// number outside 0 to 8 gets the last distance.
int Verdrahtungsdruck::Abstand(int q, int nummer) {
  const float f = static_cast<float>(q);
  switch (nummer) {
    case 0:
      return static_cast<int>(f / 20.0f);
    case 1:
      return static_cast<int>(f / 10.0f);
    case 2:
      return static_cast<int>(f / 5.0f);
    case 3:
      return static_cast<int>(3.0f * f / 10.0f);
    case 4:
      return static_cast<int>(f / 2.5f);
    case 5:
      return static_cast<int>(2.0f * f / 3.0f);
    case 6:
      return static_cast<int>(4.0f * f / 3.0f);
    case 7:
      return static_cast<int>(2.0f * f);
    case 8:
      return static_cast<int>(8.0f * f / 3.0f);
    default:
      return static_cast<int>(14.0f * f / 3.0f);
  }
}

Verdrahtungsdruck::Verdrahtungsdruck(const WireDlgModell& modell, int modus, int q, int breite, int hoehe)
    : m_modell(modell),
      m_modus(modus),
      m_q(q > 0 ? q : 300),
      m_w(breite),
      m_h(hoehe),
      m_bahnen(static_cast<std::size_t>(MaxBahnen)) {
  // At 300 dots per inch a line is 60 dots high, so a page of 3000 dots holds 50 lines. The
  // minimum of 1 matters for q below 5, where Abstand gives 0 and the division below would fail.
  m_g = std::max(1, Abstand(m_q, 2));
  m_l = m_h / m_g;
}

// Column 0 wins when both columns show I/O.
int Verdrahtungsdruck::Liststation() const {
  if (m_modell.SpalteZeigtIO(0)) return m_modell.SpaltenStation(0);
  if (m_modell.SpalteZeigtIO(1)) return m_modell.SpaltenStation(1);
  return -1;
}

int Verdrahtungsdruck::BerechneSeiten() {
  std::fill(m_bahnen.begin(), m_bahnen.end(), Bahn{});
  int t = 0, p = 1;
  if (m_modus == 1) {
    // Rounded down to an even count as in DruckeSchema, because entries of a column without I/O
    // take two lines. With m_l = 50, p is 44; 30 such entries need 60 lines and so 1 + 60 / 44 = 2
    // pages.
    const int l = m_l % 2 == 1 ? m_l - 1 : m_l;
    p = l - 6;
    int n[2];
    for (int c = 0; c < 2; ++c) n[c] = m_modell.Eintragsanzahl(c) * (m_modell.SpalteZeigtIO(c) ? 1 : 2);
    t = std::max(n[0], n[1]);
  } else {
    const int s = Liststation();
    if (s >= 0) {
      const Stationsdaten& st = Stationstabelle[s];
      // Must agree with the line count in DruckeListe: each section there takes its rows plus 6
      // lines, and the 2 blank lines after the last one are not counted, so four sections add 4 *
      // 6 - 2 = 22. The two AS-i sections add 12 more.
      t = 8 * std::clamp(st.AnzahlDE, 0, MaxDigitalBytes) + 8 * std::clamp(st.AnzahlDA, 0, MaxDigitalBytes) +
          std::clamp(st.AnzahlAE, 0, MaxAnalogKanaele) + std::clamp(st.AnzahlAA, 0, MaxAnalogKanaele) + 22;
      if (st.ASI_Enabled != 0) t += 8 * std::clamp(st.ASI_Knoten, 0, MaxASiSlaves) + 12;
    }
    p = m_l - 7;
  }
  // A page too small for a single line still prints everything on one page each.
  m_seiten = p <= 0 ? 1 : (t == 0 ? 1 : 1 + t / p);
  return m_seiten;
}

void Verdrahtungsdruck::TextAn(std::vector<Druckbefehl>& b, int x, int y, const std::string& t, int schrift) const {
  Druckbefehl d;
  d.art = Druckbefehl::Text;
  d.schrift = schrift;
  d.x = x;
  d.y = y;
  d.text = t;
  b.push_back(std::move(d));
}

void Verdrahtungsdruck::Linie(std::vector<Druckbefehl>& b, int x1, int y1, int x2, int y2) const {
  Druckbefehl d;
  d.art = Druckbefehl::Linie;
  d.x = x1;
  d.y = y1;
  d.x2 = x2;
  d.y2 = y2;
  b.push_back(d);
}

std::vector<Druckbefehl> Verdrahtungsdruck::DruckeSeite(int seite) {
  std::vector<Druckbefehl> b;
  if (m_modus == 1)
    DruckeSchema(b, seite);
  else
    DruckeListe(b, seite);
  // m_seiten is still 1 if BerechneSeiten has not run, so the total printed here relies on that
  // call.
  TextAn(b, m_w / 2, (m_l - 1) * m_g, text::FormatC("Seite %d von %d", seite, m_seiten));
  return b;
}

// Lays out the whole list as one run of lines on every call and lets zeile drop those of other
// pages.
void Verdrahtungsdruck::DruckeListe(std::vector<Druckbefehl>& b, int seite) const {
  const int s = Liststation();
  if (s < 0) return;
  const Stationsdaten& st = Stationstabelle[s];
  const std::string& n = st.Interfacetext;
  const int q = m_q;
  const int xm = static_cast<int>(std::floor(0.01 * m_w)) + Abstand(q, 1);
  const int ym = static_cast<int>(std::floor(0.01 * m_h)) + Abstand(q, 1);
  const int proSeite = std::max(1, m_l - 7);
  const int erste = proSeite * (seite - 1);
  const int letzte = proSeite * seite - 1;
  auto zeile = [&](int k, int x, const std::string& t, int schrift) {
    if (k >= erste && k <= letzte) TextAn(b, x, ym + (k - erste) * m_g, t, schrift);
  };
  struct Abschnitt {
    const char* titel;
    const char* kopf;
    int zeilen;
  };
  const int asi = st.ASI_Enabled != 0 ? std::clamp(st.ASI_Knoten, 0, MaxASiSlaves) : 0;
  std::vector<Abschnitt> abschnitte = {
      {"Digitale Eingänge von ", "DE", 8 * std::clamp(st.AnzahlDE, 0, MaxDigitalBytes)},
      {"Digitale Ausgänge von ", "DA", 8 * std::clamp(st.AnzahlDA, 0, MaxDigitalBytes)},
      {"Analoge Eingänge von ", "AE", std::clamp(st.AnzahlAE, 0, MaxAnalogKanaele)},
      {"Analoge Ausgänge von ", "AA", std::clamp(st.AnzahlAA, 0, MaxAnalogKanaele)}};
  if (st.ASI_Enabled != 0) {
    abschnitte.push_back({"AS-i Eingänge von ", "PE", 4 * asi});
    abschnitte.push_back({"AS-i Ausgänge von ", "PA", 4 * asi});
  }
  const std::vector<Signaleintrag>& io = m_modell.IOListe(s);
  // Runs on across the sections, so the I/O list has to be in section order: with 2 bytes of DE,
  // the DA section starts at entry 16.
  std::size_t eintrag = 0;
  int k = 0;
  for (const Abschnitt& a : abschnitte) {
    zeile(k, xm, a.titel + n, 1);
    zeile(k + 2, xm, a.kopf, 1);
    zeile(k + 2, xm + Abstand(q, 5), "BMK", 1);
    zeile(k + 2, xm + Abstand(q, 7), "Betriebsmittel", 1);
    zeile(k + 2, xm + Abstand(q, 9), "Kommentar", 1);
    for (int r = 0; r < a.zeilen && eintrag < io.size(); ++r, ++eintrag) {
      const int kz = k + 4 + r;
      const Signaleintrag& e = io[eintrag];
      zeile(kz, xm, Feldtext(e.Symbol), 0);
      const Signalkennung partner = ErmittlePartner(e.Kennung);
      const Signaleintrag* p = m_modell.Eintrag(partner);
      // Without a partner entry the row shows just its own symbol.
      if (p == nullptr) continue;
      const std::string symbol = std::strcmp(p->Symbol, "BMK") == 0 ? "  ----" : Feldtext(p->Symbol);
      zeile(kz, xm + Abstand(q, 5), symbol, 0);
      zeile(kz, xm + Abstand(q, 7), Feldtext(p->Bezeichnung), 0);
      const int ps = KennungStation(partner);
      // The last column holds the comment of a list partner, but for other partners the interface
      // text of their station.
      if (KennungArt(partner) == SignalartListe)
        zeile(kz, xm + Abstand(q, 9), Feldtext(p->Kommentar), 0);
      else if (StationGueltig(ps))
        zeile(kz, xm + Abstand(q, 9), Stationstabelle[ps].Interfacetext, 0);
    }
    // Advances by the full section size even if the I/O list ended early, which keeps the lines in
    // step with the page count.
    k += 4 + a.zeilen + 2;
  }
}

// Gives the lowest free lane, or -1 when all are taken; the caller then leaves that wire out.
int Verdrahtungsdruck::FreieBahn() const {
  for (int k = 0; k < MaxBahnen; ++k)
    if (m_bahnen[static_cast<std::size_t>(k)].zustand == 0) return k;
  return -1;
}

// Prints both columns, then the wires in order: the left column's, the right column's, and last
// the lanes that cross the page. A lane stores the identifier of the end still to come, which a
// later page compares with its own entries.
void Verdrahtungsdruck::DruckeSchema(std::vector<Druckbefehl>& b, int seite) {
  const int q = m_q, g = m_g;
  const int l = m_l % 2 == 1 ? m_l - 1 : m_l;
  const int xm = static_cast<int>(std::floor(0.01 * m_w));
  const int ym = static_cast<int>(std::floor(0.01 * m_h));
  const int x1 = xm, x2 = xm + static_cast<int>(std::floor(0.7 * m_w));
  const int xe = xm + static_cast<int>(std::floor(0.3 * m_w));
  const int oben = ym + 4 * g;
  const int yb = g * (l - 3);
  const int spalteX[2] = {x1, x2};

  int proSeite[2], hoehe[2], von[2], bis[2], station[2];
  for (int c = 0; c < 2; ++c) {
    const bool io = m_modell.SpalteZeigtIO(c);
    station[c] = m_modell.SpaltenStation(c);
    // With l = 50 this is 44 one-line or 22 two-line entries, so both kinds of column fill the
    // same height.
    proSeite[c] = std::max(1, io ? l - 6 : (l - 6) / 2);
    hoehe[c] = io ? g : 2 * g;
    von[c] = proSeite[c] * (seite - 1);
    // On pages past the end of a shorter column bis falls below von, and the loops over that
    // column do not run.
    bis[c] = std::min(m_modell.Eintragsanzahl(c), proSeite[c] * seite);
    if (station[c] < 0) continue;
    const int x = spalteX[c];
    TextAn(b, x, ym, io ? Stationstabelle[station[c]].Interfacetext : Stationstabelle[station[c]].Stationname);
    TextAn(b, x, ym + 2 * g, "BMK");
    TextAn(b, x + Abstand(q, 5), ym + 2 * g, "Betriebsmittel");
    for (int i = von[c]; i < bis[c]; ++i) {
      const Signaleintrag* e = m_modell.SpaltenEintrag(c, i);
      const int y = oben + (i - von[c]) * hoehe[c];
      TextAn(b, x, y, Feldtext(e->Symbol));
      if (io) {
        TextAn(b, x + Abstand(q, 5), y, Feldtext(e->Bezeichnung));
      } else {
        const char* art = e->Richtung == 1 ? (e->Digital ? " - DE" : " - AE") : (e->Digital ? " - DA" : " - AA");
        TextAn(b, x + Abstand(q, 5), y, Feldtext(e->Bezeichnung) + art);
        TextAn(b, x + Abstand(q, 5), y + g, Feldtext(e->Kommentar));
      }
    }
  }
  if (station[0] < 0 || station[1] < 0) return;

  const int n1 = m_modell.Eintragsanzahl(0), n2 = m_modell.Eintragsanzahl(1);
  // Divides the 40 % of the width between the columns into lane steps. For m_w = 2000 and a
  // shorter list of 17 entries d is 40, and lanes 0 to 16 lie 80 to 720 dots left of x2.
  const int d = static_cast<int>(0.4 * m_w / (std::min(n1, n2) + 3));
  auto bahnX = [&](int k) { return x2 - (k + 2) * d; };
  auto mitte = [&](int c, int i) { return oben + (i - von[c]) * hoehe[c] + hoehe[c] / 2; };
  // Searches the whole column, not just this page, so the callers can tell whether a partner lies
  // on an earlier or a later page.
  auto index = [&](int c, Signalkennung k) {
    for (int i = 0; i < m_modell.Eintragsanzahl(c); ++i)
      if (m_modell.SpaltenEintrag(c, i)->Kennung == k) return i;
    return -1;
  };
  auto klammer = [&](int c, int i) {
    const int t = oben + (i - von[c]) * hoehe[c];
    const int x = xe + d;
    Linie(b, x - Abstand(q, 1), t + Abstand(q, 1), x, t + Abstand(q, 1));
    Linie(b, x, t + Abstand(q, 1), x, t + Abstand(q, 3));
    Linie(b, x, t + Abstand(q, 3), x - Abstand(q, 1), t + Abstand(q, 3));
  };
  auto pfeil = [&](int y) {
    Linie(b, x2 - d, y, x2 - d - Abstand(q, 1), y + Abstand(q, 0));
    Linie(b, x2 - d, y, x2 - d - Abstand(q, 1), y - Abstand(q, 0));
  };

  // Marks the lanes left open by earlier pages before this page opens new ones; the closing loop
  // needs the difference.
  for (Bahn& bahn : m_bahnen)
    if (bahn.zustand == 2) bahn.getragen = 1;

  for (int i = von[0]; i < bis[0]; ++i) {
    const Signalkennung eigen = m_modell.SpaltenEintrag(0, i)->Kennung;
    const Signalkennung partner = ErmittlePartner(eigen);
    if (partner == KeineKennung || KennungStation(partner) != station[1]) continue;
    const int bi = index(1, partner);
    if (bi < 0) continue;  // the partner is not in the list column 2 shows
    const int y = mitte(0, i);
    if (bi >= von[1] && bi < bis[1]) {
      const int k = FreieBahn();
      if (k < 0) continue;
      // State 1 holds the lane until the end of the page, so no other wire of this page is laid
      // over it.
      m_bahnen[static_cast<std::size_t>(k)] = {1, partner, 0};
      const int py = mitte(1, bi);
      klammer(0, i);
      Linie(b, xe + d, y, bahnX(k), y);
      Linie(b, bahnX(k), y, bahnX(k), py);
      Linie(b, bahnX(k), py, x2 - d, py);
      pfeil(py);
    } else if (bi >= bis[1]) {
      const int k = FreieBahn();
      if (k < 0) continue;
      // The partner is on a later page: the wire runs down to yb and its lane stays taken until
      // that partner is reached.
      m_bahnen[static_cast<std::size_t>(k)] = {2, partner, 0};
      klammer(0, i);
      Linie(b, xe + d, y, bahnX(k), y);
      Linie(b, bahnX(k), y, bahnX(k), yb);
    } else {
      // The partner was on an earlier page. Freeing the lane also keeps the closing loop from
      // drawing it through the whole page; if no lane was free when the wire began, nothing is
      // drawn here.
      for (int k = 0; k < MaxBahnen; ++k) {
        Bahn& bahn = m_bahnen[static_cast<std::size_t>(k)];
        if (bahn.zustand != 0 && bahn.kennung == eigen) {
          bahn = Bahn{};
          klammer(0, i);
          Linie(b, xe + d, y, bahnX(k), y);
          Linie(b, bahnX(k), y, bahnX(k), oben);
          break;
        }
      }
    }
  }
  // Handles wires whose left end is on another page; those with both ends on this page match
  // neither branch, as the first loop drew them.
  for (int i = von[1]; i < bis[1]; ++i) {
    const Signalkennung eigen = m_modell.SpaltenEintrag(1, i)->Kennung;
    const Signalkennung partner = ErmittlePartner(eigen);
    if (partner == KeineKennung || KennungStation(partner) != station[0]) continue;
    const int ai = index(0, partner);
    if (ai < 0) continue;
    const int y = mitte(1, i);
    if (ai < von[0]) {
      for (int k = 0; k < MaxBahnen; ++k) {
        Bahn& bahn = m_bahnen[static_cast<std::size_t>(k)];
        if (bahn.zustand == 2 && bahn.kennung == eigen) {
          pfeil(y);
          Linie(b, x2 - d, y, bahnX(k), y);
          Linie(b, bahnX(k), y, bahnX(k), oben);
          bahn = Bahn{};
          break;
        }
      }
    } else if (ai >= bis[0]) {
      const int k = FreieBahn();
      if (k < 0) continue;
      m_bahnen[static_cast<std::size_t>(k)] = {2, partner, 0};
      pfeil(y);
      Linie(b, x2 - d, y, bahnX(k), y);
      Linie(b, bahnX(k), y, bahnX(k), yb);
    }
  }
  // Lanes carried in and not ended here are drawn from top to bottom. Lanes opened on this page
  // already have their line to yb, and those used within it become free for the next.
  for (int k = 0; k < MaxBahnen; ++k) {
    Bahn& bahn = m_bahnen[static_cast<std::size_t>(k)];
    if (bahn.zustand == 2 && bahn.getragen != 0) Linie(b, bahnX(k), oben, bahnX(k), yb);
    if (bahn.zustand == 1) bahn = Bahn{};
  }
}
