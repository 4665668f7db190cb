#pragma once
// The preview data of a selected catalogue entry: the bodies and
// components the bar's preview scene shows, built from the parts table, a
// mesh file or a component file.
#include <string>

class CD3DrawPreview;

// Fills the preview's arrays for the entry and builds the meshes (with the
// preview's device). False when the texts name no entry or the arrays
// cannot be had (reported with "ErzeugeVorschauDaten:1" to ":3"); the
// preview is then empty.
bool ErzeugeVorschauDaten(CD3DrawPreview& vorschau, const std::string& gruppe, const std::string& eintrag);
