// Instructions per second of the soft-PLC cycle executor, with the message
// pump hook present but idle. Each program repeats its body in a LOOP so one
// cycle executes several hundred thousand instructions.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "platform/services/TestServices.h"
#include "softplc/StlCode.h"
#include "softplc/StlExecutor.h"

namespace {

// One instruction as a single record; the block keeps the same three parts in separate arrays, and
// schreibeBaustein splits them up.
struct Anw {
  uint16_t op;
  uint16_t art;
  uint32_t operand;
};

Anw bit(uint16_t op, uint16_t art, uint32_t byte, uint32_t k) { return {op, art, StlKodiereBit(byte, k)}; }
Anw op(uint16_t o) { return {o, 0, 0}; }

// Block number 1 of the given type.
void schreibeBaustein(Baustein& b, int32_t typ, int32_t startzeile, const std::vector<Anw>& p) {
  b.Typ = typ;
  b.Nummer = 1;
  b.Startzeile = startzeile;
  // The count alone marks the end of the program: entries behind it stay as they were, and p must
  // fit the block's arrays.
  b.Anweisungsanzahl = static_cast<int32_t>(p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    b.Opcode[i] = p[i].op;
    b.Operandenart[i] = p[i].art;
    b.Operand[i] = p[i].operand;
  }
}

// OB 1: L n, T MD 200, (2) <body>, L MD 200, LOOP -> T MD 200 and back to 2.
void lade(SpsSpeicher& sp, const std::vector<Anw>& rumpf, int durchlaeufe) {
  std::vector<Anw> p;
  p.push_back({OpBausteinkopf, 0, 0});
  p.push_back({OpL, ArtLadeKonstante, static_cast<uint32_t>(durchlaeufe)});
  // The jump target is an index into the block, here 2, after the block head and the load of the
  // start value. Anything inserted before this line moves it along.
  const int anfang = static_cast<int>(p.size());
  // Each pass parks its counter in MD 200, so the body may use the accumulators freely but must
  // not write MD 200.
  p.push_back({OpT, BerMD, StlKodiereAdresse(200)});
  p.insert(p.end(), rumpf.begin(), rumpf.end());
  p.push_back({OpL, BerMD, StlKodiereAdresse(200)});
  p.push_back({SprLOOP, 0, static_cast<uint32_t>(anfang)});
  p.push_back({OpBE, 0, 0});
  schreibeBaustein(sp.Bausteine[0], SpsTypOB, 0, p);
  sp.Laufzeit.Bausteinanzahl = 1;
}

// Four rounds of 12 instructions, 48 in all. Each bracket opened is closed in the same round, so
// the nesting does not grow from pass to pass.
std::vector<Anw> bitMischung() {
  std::vector<Anw> r;
  for (int k = 0; k < 4; ++k) {
    const auto b = static_cast<uint32_t>(k);
    r.push_back(bit(OpU, ArtLogikE, b, 0));
    r.push_back(bit(OpUN, ArtLogikE, b, 1));
    r.push_back(bit(OpO, ArtLogikM, 10 + b, 2));
    r.push_back(op(OpUKlammer));
    r.push_back(bit(OpX, ArtLogikM, 20, b));
    r.push_back(bit(OpON, ArtLogikA, b, 3));
    r.push_back(op(OpKlammerZu));
    r.push_back(bit(OpZuweisung, ArtZuweisungA, b, 4));
    r.push_back(bit(OpS, ArtSetzeM, 30, b));
    r.push_back(bit(OpR, ArtLogikM, 31, b));
    // Each round has its own edge bit, M 40.0 to M 40.3, so one edge test does not overwrite the
    // state of another.
    r.push_back(bit(OpFP, ArtZuweisungM, 40, b));
    r.push_back(op(OpNOT));
  }
  return r;
}

std::vector<Anw> wortMischung() {
  std::vector<Anw> r;
  for (int k = 0; k < 3; ++k) {
    // Words are two bytes wide, so the rounds use offsets 0, 2 and 4 and do not overlap.
    const auto n = static_cast<uint32_t>(2 * k);
    r.push_back({OpL, BerMW, StlKodiereAdresse(n)});
    r.push_back({OpL, ArtLadeKonstante, 3});
    r.push_back(op(OpPlusI));
    r.push_back({OpT, BerMW, StlKodiereAdresse(n)});
    r.push_back({OpL, BerMD, StlKodiereAdresse(40)});
    r.push_back({OpL, ArtLadeKonstante, 7});
    r.push_back(op(OpMalD));
    r.push_back({OpL, ArtLadeKonstante, 1000});
    // The remainder keeps MD 40 within 999 either way, so the next multiplication by 7 reaches
    // 6993 at most and cannot overflow.
    r.push_back(op(OpMOD));
    r.push_back({OpT, BerMD, StlKodiereAdresse(40)});
    // The operand carries the raw bits of a single-precision float. The product 3.75 is truncated
    // to 3 before the word operations follow.
    r.push_back({OpL, ArtLadeReal, 0x3FC00000});  // 1.5
    r.push_back({OpL, ArtLadeReal, 0x40200000});  // 2.5
    r.push_back(op(OpMalR));
    r.push_back(op(OpTRUNC));
    r.push_back({OpL, ArtLadeKonstante, 2});
    r.push_back(op(OpSLW));
    r.push_back(op(OpUW));
    r.push_back(op(OpGroesserI));
    r.push_back({OpT, BerDBW, StlKodiereDbAdresse(3, n)});
  }
  return r;
}

std::vector<Anw> timerMischung() {
  std::vector<Anw> r;
  for (uint32_t t = 0; t < 8; ++t) {
    r.push_back(bit(OpU, ArtLogikE, 0, t));
    r.push_back({OpL, ArtLadeS5T, 5000});
    // Opcode and operand kind change together: even t gives SV with kind 1, odd t gives SE with
    // kind 2.
    r.push_back({t % 2 ? OpSE : OpSV, static_cast<uint16_t>(t % 2 ? 2 : 1), StlKodiereAdresse(t)});
    r.push_back({OpU, ArtLogikT, StlKodiereAdresse(t)});
    r.push_back({OpZV, 0, StlKodiereAdresse(t)});
    // Counters 0 to 7 only count up and 8 to 15 only count down, so the two directions do not
    // cancel out.
    r.push_back({OpZR, 0, StlKodiereAdresse(t + 8)});
    r.push_back({OpU, ArtLogikZ, StlKodiereAdresse(t)});
    r.push_back(bit(OpZuweisung, ArtZuweisungA, 1, t));
  }
  return r;
}

// FC 1: a few bit instructions; the body calls it with UC and CALL.
std::vector<Anw> aufrufMischung() {
  std::vector<Anw> r;
  for (int k = 0; k < 4; ++k) {
    r.push_back(bit(OpU, ArtLogikE, 0, static_cast<uint32_t>(k)));
    // Even rounds use UC, odd ones CALL. The operand 1 is the block number that schreibeBaustein
    // gives every block, so ladeFC1 must have run.
    r.push_back({k % 2 ? OpCALL : OpUC, ArtAufrufFC, 1});
    r.push_back(bit(OpZuweisung, ArtZuweisungA, 0, static_cast<uint32_t>(k)));
  }
  return r;
}

void ladeFC1(SpsSpeicher& sp) {
  const std::vector<Anw> p = {{OpBausteinkopf, 0, 0},
                              bit(OpU, ArtLogikE, 1, 0),
                              bit(OpO, ArtLogikM, 50, 1),
                              bit(OpZuweisung, ArtZuweisungM, 51, 0),
                              op(OpNOT),
                              {OpBE, 0, 0}};
  // Takes the slot behind OB 1 and must follow lade, which sets the block count back to 1.
  schreibeBaustein(sp.Bausteine[1], SpsTypFC, 100, p);
  sp.Laufzeit.Bausteinanzahl = 2;
}

// Builds a fresh station and program memory for each run, outside the timed loop; within a run the
// memory carries over from cycle to cycle.
void laufe(benchmark::State& state, const std::vector<Anw>& rumpf, bool mitFC1 = false, int durchlaeufe = 20000) {
  ResetGlobals();
  Anwendungsdaten.Zustandsflags[Zustand::Laeuft] = 1;
  Anwendungsdaten.Stationsanzahl = 1;
  Stationstabelle[0].AnzahlDE = 2;
  Stationstabelle[0].AnzahlDA = 2;
  Stationstabelle[0].AdrDigiIn[1] = 1;
  Stationstabelle[0].AdrDigiOut[1] = 1;
  Stationstabelle[0].BildDE[0] = 0x5A;
  RecordingPump pumpe;  // present, with nothing waiting
  // Declared after the pump it points to, so it is destroyed first; the message boxes below follow
  // the same order.
  ScopedService<IMessagePump> pumpDienst(&pumpe);
  RecordingMessageBoxes boxen;
  ScopedService<IMessageBoxService> boxenDienst(&boxen);
  auto sp = std::make_unique<SpsSpeicher>();
  LeereSpsSpeicher(*sp);
  lade(*sp, rumpf, durchlaeufe);
  if (mitFC1) ladeFC1(*sp);
  StlExecutor ex(0, *sp);
  ex.InitialisiereSPS();
  // Read after the initialisation, so that instructions run there do not count towards the rate.
  const uint64_t vorher = ex.ausgefuehrteAnweisungen();
  uint64_t zyklen = 0;
  for (auto _ : state) {
    ++zyklen;
    ex.FuehreZyklusAus();
    // Counting down the timers lies inside the timed loop: its time lowers the rate although it is
    // not a program instruction.
    if (ex.timerLaufen()) ex.ZaehleTimerAb();
  }
  const auto anzahl = static_cast<double>(ex.ausgefuehrteAnweisungen() - vorher);
  state.counters["Anweisungen/s"] = benchmark::Counter(anzahl, benchmark::Counter::kIsRate);
  state.counters["gepumpt"] = pumpe.Calls();
  state.counters["Anweisungen/Zyklus"] = zyklen > 0 ? anzahl / static_cast<double>(zyklen) : 0.0;
}

void BM_Bitlogik(benchmark::State& state) { laufe(state, bitMischung()); }
void BM_WortArithmetik(benchmark::State& state) { laufe(state, wortMischung()); }
void BM_TimerZaehler(benchmark::State& state) { laufe(state, timerMischung()); }
void BM_Bausteinaufrufe(benchmark::State& state) { laufe(state, aufrufMischung(), true); }
// Short cycles against long ones: the fixed cost of a cycle shows as a lower
// rate. A pass of the loop runs the 48 bit instructions and 3 of the loop.
void BM_Zykluslaenge(benchmark::State& state) {
  const int anweisungen = static_cast<int>(state.range(0));
  // The 3 taken off are the block head, the first load and BE, which stand outside the loop. For
  // 400 this gives 397 / 51 = 7 passes, for 4000 it gives 78. The lower bound of 1 matches the
  // loop, whose test comes after the body.
  laufe(state, bitMischung(), false, std::max(1, (anweisungen - 3) / 51));
}

BENCHMARK(BM_Bitlogik)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WortArithmetik)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimerZaehler)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bausteinaufrufe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zykluslaenge)->Arg(400)->Arg(4000)->Arg(40000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
