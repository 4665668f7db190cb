/*
 * Runs each parameter dialog on a copy of the caller's data and copies it back only after IDOK, so
 * a cancelled dialog returns false and leaves angaben unchanged.
 */
#include "catalog/ui/Katalogdialoge.h"

#include "catalog/ui/KoerperParametrierenDlg.h"
#include "catalog/ui/KomponenteParametrierenDlg.h"

bool Katalogdialoge::TeilParametrieren(TeilParametrierenAngaben& angaben) {
  CKoerperParametrierenDlg dlg;
  dlg.Angaben = angaben;
  if (dlg.DoModal() != IDOK) return false;
  angaben = dlg.Angaben;
  return true;
}

bool Katalogdialoge::KomponenteParametrieren(KomponenteParametrierenAngaben& angaben) {
  CKomponenteParametrierenDlg dlg;
  dlg.Angaben = angaben;
  if (dlg.DoModal() != IDOK) return false;
  angaben = dlg.Angaben;
  return true;
}
