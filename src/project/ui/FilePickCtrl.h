#pragma once
// The program's own file dialog: drive, folder, the folders and matching
// files of the folder, the file type and a preview. Modes: delete a project
// (0), choose one file (1), rename a project (2); the work of the first and
// the last is done while the dialog stays open.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <string>

#include "platform/ui/Dialog.h"
#include "project/Dateiauswahl.h"

class CFilePickCtrl : public CDialog {
 public:
  explicit CFilePickCtrl(QWidget* parent = nullptr);

  projekt::Dateiauswahl Auswahl;

  // The calling order: SetFolder, Mode (and FileKind), PickFile, results.
  void SetFolder(const std::string& ordner) { Auswahl.SetFolder(ordner); }
  int& Mode = Auswahl.Mode;
  int& FileKind = Auswahl.FileKind;
  // Runs the dialog modally; every way of ending it gives the cancel code.
  int PickFile(const std::string& caption);
  std::string GetSelectedPath() const { return Auswahl.SelectedPath(); }
  std::string GetFolder() const { return Auswahl.Folder(); }
  int PreviewLoaded() const { return Auswahl.PreviewLoaded; }

  // Sets the caption and fills the dialog (what PickFile does before it runs).
  void Vorbereiten(const std::string& caption);
  bool OnInitDialog() override;
  void OnCancel() override;

  QListWidget* Liste() const { return m_liste; }
  QPushButton* Aktionsknopf() const { return m_aktion; }
  QPushButton* BitmapKnopf() const { return m_bitmap; }
  QPushButton* Abbruchknopf() const { return m_abbruch; }
  QLabel* Vorschau() const { return m_vorschau; }
  QLineEdit* Ordnerzeile() const { return m_ordner; }
  QComboBox* Typen() const { return m_typen; }

 private:
  void Fuelle();
  void OnActionButton();
  bool ZeigeVorschau(const std::string& pfad);
  void LeereVorschau();

  std::string m_caption;
  QComboBox* m_laufwerke = nullptr;
  QLineEdit* m_ordner = nullptr;
  QListWidget* m_liste = nullptr;
  QLabel* m_vorschau = nullptr;
  QComboBox* m_typen = nullptr;
  QPushButton* m_bitmap = nullptr;
  QPushButton* m_aktion = nullptr;
  QPushButton* m_abbruch = nullptr;
  bool m_gebaut = false;
};
