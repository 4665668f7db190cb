/*
 * Shows a model message with the OK style, dropping the answer.
 */
#include "app/Modellmeldung.h"

#include "platform/services/Services.h"

void ZeigeModellmeldung(const std::string& text, const std::string& titel) { ShowMessageBox(text, titel, MB::Ok); }
