#pragma once
// Qt's own dialogs and window menus speak German like the rest of the
// program, whatever language the desktop has.

// Installs Qt's German translations on the running application (once);
// false when the distribution's translation files are missing.
bool LadeQtUebersetzungen();
