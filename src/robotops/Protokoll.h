#pragma once
// The emulated controller's text protocol: one request in, one reply out,
// apart from the transport and the thread that carry them. The handler
// reads and writes its robot's teach points and line buffer; program text
// crosses to the editors only through the two hand-overs.
#include <functional>
#include <string>
#include <string_view>

struct Roboterdaten;
struct RoboterprogrammpufferSatz;

// The two hand-overs with the robot's program editors. Each returns false
// when no editor answered in time or the link was switched off.
class IEditoruebergabe {
 public:
  virtual ~IEditoruebergabe() = default;
  // The editors have copied their programs into the line buffer.
  virtual bool LiesEditoren() = 0;
  // The editors have loaded the line buffer.
  virtual bool LadeEditoren() = 0;
};

// Cartesian X, Z, Y, A, C, B (scene order, degrees) to joint values in place;
// false when the robot cannot reach the point.
using Gelenkwandler = std::function<bool(Roboterdaten&, float werte[8])>;

inline constexpr int MaxAnfrageLaenge = 511;

class MelfaProtokoll {
 public:
  MelfaProtokoll(Roboterdaten& robot, RoboterprogrammpufferSatz& puffer, IEditoruebergabe& uebergabe);

  struct Antwort {
    std::string text;
    bool schliessen = false;  // CLOSE: the connection ends after this reply
  };
  Antwort Bearbeite(std::string_view anfrage);

  // Without a converter a point's numbers are stored as they came.
  void SetzeGelenkwandler(Gelenkwandler w) { m_wandler = std::move(w); }

  int Programm() const { return m_programm; }
  int Zeile() const { return m_zeile; }
  int Punkt() const { return m_punkt; }
  bool Download() const { return m_download; }
  // Hand-overs that were not answered.
  int Fehlgeschlagen() const { return m_fehlgeschlagen; }

 private:
  std::string Oeffnen();
  std::string Verzeichnis(std::string rest);
  std::string Position() const;
  std::string Listing(std::string rest);
  std::string Teachpunkt(std::string rest);
  void Lade(std::string rest);
  void Empfange(const std::string& rest);
  void EmpfangePunkt(const std::string& rest);
  void EmpfangeZeile(const std::string& rest);
  void Lies();
  int Zeilenzahl() const;

  Roboterdaten& m_robot;
  RoboterprogrammpufferSatz& m_puffer;
  IEditoruebergabe& m_uebergabe;
  Gelenkwandler m_wandler;
  int m_programm = 0;
  int m_zeile = 0;
  int m_punkt = 0;
  bool m_download = false;
  int m_fehlgeschlagen = 0;
};

// "(X,Y,Z,A,B,C)(FLG1,FLG2)" of a block of ten floats in scene order.
std::string Positionstext(const float position[10]);
// True when every character is a digit (an empty text counts).
bool IstZiffernfolge(std::string_view text);
