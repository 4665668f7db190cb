// A light barrier whose sender and receiver are bodies of one component,
// on the station's own collision detection: the receiver's ray sees the
// sender of its own component, and a part in the beam breaks it.

#include "Szene.h"

namespace {

class Lichtschranke : public Szene {
 protected:
  void SetUp() override {
    Szene::SetUp();
    sim->Kollision = nullptr;  // the scene's collision detection, not the box stand-in
  }
  // Sender at z = -170 and receiver at z = +170, both members of component 0;
  // the receiver looks along -Z towards the sender.
  void Baue() {
    sender = Quader(0, 0, -170, 20, 60, 20);
    empfaenger = Quader(0, 0, 170, 20, 60, 20);
    K(empfaenger).Drehung[1] = -90.0f;
    St().Komponentenanzahl = 1;
    Komponentendaten& c = St().Komponentenliste[0];
    ASSERT_TRUE(c.Mitglieder.Anlegen(2));
    c.Mitglieder[0] = sender;
    c.Mitglieder[1] = empfaenger;
    c.Mitgliederanzahl = 2;
    for (int k : {sender, empfaenger}) {
      K(k).Mutter = K(k).Basis = KomponentenVerweis(0);
      sim->Beziehungen.TransformiereKoerperInWelt(k);
    }
    Einheitsvektoren w;
    ASSERT_TRUE(sim->Beziehungen.ErmittleEinheitsvektor(empfaenger, 1, w));
    ASSERT_LT(w.X.z, -0.99f);
    Mit(sender, KategorieAktor, 0x0004, 6);  // infrared, always on
    Eigenschaft& e = Mit(empfaenger, KategorieSensor, 0x0040, SignalausgabeEingangSPS);
    e.Rueckstellung = 9;
    e.NegGrenze = 500.0f;
    Verdrahte(e, Eingang(0, 0));
  }
  int sender = -1, empfaenger = -1;
};

TEST_F(Lichtschranke, EmpfaengerSiehtDenSenderSeinerKomponente) {
  Baue();
  Bilder(2);
  EXPECT_TRUE(EingangGesetzt(0, 0));
  EXPECT_TRUE(boxen.Calls().empty());
}

TEST_F(Lichtschranke, TeilImStrahlUnterbrichtIhn) {
  Baue();
  Quader(0, 0, 0, 40, 40, 40);
  Bilder(2);
  EXPECT_FALSE(EingangGesetzt(0, 0));
}

TEST_F(Lichtschranke, SenderAusserReichweiteSchaltetNicht) {
  Baue();
  K(empfaenger).Eigenschaften[0].NegGrenze = 200.0f;
  Bilder(2);
  EXPECT_FALSE(EingangGesetzt(0, 0));
}

}  // namespace
