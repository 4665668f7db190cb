#pragma once
// The toolkit's side of the GL renderer: text lines rasterised with the
// system's fonts ("Arial" resolves to a metric-compatible face) and image
// files of every bitmap kind decoded for texture upload.

#include <string>

// Installs both for the whole program (idempotent).
void InstalliereQtRasterung();
// The family the font system actually uses for a face name.
std::string AufgeloesteSchrift(const std::string& face);
