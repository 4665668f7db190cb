#pragma once
// How the shell reaches the STL editor: the document template it registers
// at start-up and the opening of a station's editor on its program file.

#include <string>

class CWinApp;
class CDocTemplate;
class CTessarundDoc;

inline constexpr int StlEditorRessource = 129;
extern const char* const StlEditorDokumentstring;

// Adds the STL editor's template (document, child frame, view) to the
// application; returns it.
CDocTemplate* RegistriereStlEditor(CWinApp& app);

// Opens station s's editor (from 0) on the project's "SPS%d.udf"; a missing
// file is made empty. The program is compiled once so that it shows coloured.
// Null when the file cannot be read (its message was shown) or s is no station.
CTessarundDoc* OeffneStlEditor(CDocTemplate& vorlage, int station);
// The open editor document of a station, or null.
CTessarundDoc* FindeStlEditor(const CDocTemplate& vorlage, int station);
// Closes a station's editor; with `verwerfen` its changes go without a question.
void SchliesseStlEditor(const CDocTemplate& vorlage, int station, bool verwerfen);
void MinimiereStlEditor(const CDocTemplate& vorlage, int station);
// A station was renumbered: its editor saves to the new file and takes the
// new number. False when there is no editor or the file could not be written.
bool NummeriereStlEditor(const CDocTemplate& vorlage, int alt, int neu, const std::string& datei);
