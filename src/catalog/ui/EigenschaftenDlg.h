#pragma once
// "Eigenschaften festlegen": the modeless property dialog of a scene view.
// It shows the dialog model (catalog/Eigenschaftsdialog) and forwards every
// action to it; timer 5 runs the frame pump while it is open, so the scene
// keeps running. The rows of the property page are built at run time.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>
#include <map>
#include <vector>

#include "catalog/Eigenschaftsdialog.h"
#include "platform/ui/Dialog.h"

class CEigenschaftenDlg : public CDialog {
 public:
  // Control ids of the dialog and its dynamic rows.
  enum : int {
    IdTitel = 1010,
    IdBaum = 1146,
    IdKategorie = 1147,
    IdListe = 1160,
    IdLoeschen = 1161,
    IdBezeichnung = 1150,
    IdBMK = 1148,
    IdKommentar = 1149,
    IdSchaltweg = 1294,
    IdTransl = 1296,
    IdRotat = 1297,
    IdGeschwindigkeit = 1164,
    IdProzent = 1167,
    IdFrei = 1169,
    IdKeineKollision = 1286,
    IdUebernehmen = 1156,
    IdArt = 120,
    IdListe123 = 123,
    IdListe124 = 124,
    IdListe125 = 125,
    IdListe126 = 126,
    IdTakten = 174,
  };

  explicit CEigenschaftenDlg(Eigenschaftsbesitzer& besitzer, QWidget* parent = nullptr);
  ~CEigenschaftenDlg() override;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // The view is being destroyed.
  void Schliessen();

  Eigenschaftsdialog& Modell() { return modell_; }
  // A control by its id (the dynamic ones only while their page shows them).
  QWidget* Element(int id) const;
  QComboBox* Kombination(int id) const { return qobject_cast<QComboBox*>(Element(id)); }
  QTreeWidget* Baum() const { return baum_; }
  QTreeWidget* Liste() const { return liste_; }
  const Seitenmasse& Masse() const { return masse_; }
  // The five tree pictures: 0 unused, 1 component, 2 body, 3 and 4 with properties.
  static QIcon Baumbild(int bild);

 protected:
  // Enter closes the dialog like "Beenden", wherever the focus is.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Aufbauen();
  void BaueDynamischeZeilen();
  void LeereDynamischeZeilen();
  QComboBox* NeueListe(int id, int links, int oben, int breite, bool editierbar);
  QLabel* NeuerText(const QString& text, int links, int oben, int breite, int hoehe);
  // Widgets -> the model's page, and back.
  void Lies();
  void Zeige();
  void ZeigeListe(QComboBox* box, const Seitenliste& l);
  void ZeigeBaum();
  void ZeigeEigenschaftsliste();
  template <class F>
  void Handle(F&& f);

  Eigenschaftsdialog modell_;
  Seitenmasse masse_;
  QFont dynamischeSchrift_;
  bool zeigt_ = false;  // while the widgets are filled, their signals change nothing
  int gebauteKategorie_ = -2;

  QLabel* titel_ = nullptr;
  QTreeWidget* baum_ = nullptr;
  QComboBox* kategorie_ = nullptr;
  QTreeWidget* liste_ = nullptr;
  QPushButton* loeschen_ = nullptr;
  QLineEdit* bezeichnung_ = nullptr;
  QLineEdit* bmk_ = nullptr;
  QLineEdit* kommentar_ = nullptr;
  std::vector<QWidget*> schaltbewegung_;
  QRadioButton* transl_ = nullptr;
  QRadioButton* rotat_ = nullptr;
  QLineEdit* schaltweg_ = nullptr;
  std::vector<QWidget*> geschwindigkeitszeile_;
  QSlider* geschwindigkeit_ = nullptr;
  QLabel* prozent_ = nullptr;
  QCheckBox* frei_ = nullptr;
  QCheckBox* keineKollision_ = nullptr;
  QPushButton* uebernehmen_ = nullptr;
  QPushButton* beenden_ = nullptr;
  QPushButton* standard_ = nullptr;
  // The dynamic rows.
  std::vector<QWidget*> dynamisch_;
  std::map<int, QComboBox*> listen_;
  QCheckBox* takten_ = nullptr;
};

// Installs the builder of the real dialog window for the scene views.
void InstalliereEigenschaftenDlg();
