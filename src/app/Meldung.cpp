#include "app/Meldung.h"

#include "platform/services/Services.h"

namespace {
Meldungsausgabe& Ausgabe()
{
    static Meldungsausgabe ausgabe;
    return ausgabe;
}
}  // namespace

int ZeigeMeldung(const std::string& text, int art, const std::string& titel)
{
    if (Ausgabe())
        return Ausgabe()(text, titel, art);
    return ShowMessageBox(text, titel, art);
}

void SetzeMeldungsausgabe(Meldungsausgabe ausgabe)
{
    Ausgabe() = std::move(ausgabe);
}
