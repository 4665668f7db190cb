/*
 * Passes a message to ShowMessageBox, which takes the caption before the style.
 */
#include "app/Meldung.h"

#include "platform/services/Services.h"

int ZeigeMeldung(const std::string& text, int art, const std::string& titel)
{
    return ShowMessageBox(text, titel, art);
}
