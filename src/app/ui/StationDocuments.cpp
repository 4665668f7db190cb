#include "app/ui/StationDocuments.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Meldung.h"

bool SzenenView::GeraetVerfuegbar = true;

bool StationDoc::OnOpenDocument(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    Inhalt = text.str();
    SetModifiedFlag(false);
    return true;
}

bool StationDoc::OnSaveDocument(const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << Inhalt;
    SetModifiedFlag(false);
    return static_cast<bool>(out);
}

bool StationDoc::SaveModified()
{
    if (!IsModified() || Verwerfen != 0)
        return true;
    const int antwort = ZeigeMeldung("Änderungen in " + GetTitle() + " speichern ?", Meldungsart::JaNeinAbbrechen);
    if (antwort == Antwort::Abbrechen)
        return false;
    if (antwort == Antwort::Ja)
        return OnSaveDocument(GetPathName());
    return true;
}

QWidget* StationView::CreateViewWidget()
{
    auto* edit = new QPlainTextEdit;
    if (auto* doc = dynamic_cast<StationDoc*>(GetDocument()))
        edit->setPlainText(QString::fromStdString(doc->Inhalt));
    edit->setReadOnly(true);
    return edit;
}

SzenenView::SzenenView()
{
    SceneWindowService::Melde(this);
}

SzenenView::~SzenenView()
{
    SceneWindowService::Abmelde(this);
}

int SzenenView::Station() const
{
    auto* doc = dynamic_cast<StationDoc*>(GetDocument());
    return doc != nullptr ? doc->Station : -1;
}

void SzenenView::OnInitialUpdate()
{
    m_bereit = GeraetVerfuegbar;
}

QWidget* SzenenView::CreateViewWidget()
{
    auto* w = new QLabel;
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(175, 181, 207));
    w->setPalette(p);
    return w;
}
