#pragma once
// What the PLC links reach of the main frame: the link combo box, the
// station windows and the simulation state. Installed with the tool bar,
// taken away with the frame.
class QComboBox;

void InstalliereLinkanbindung(QComboBox* kombi);
void EntferneLinkanbindung();

class CProgressDlg;
// The progress window of a station whose OPC server is connecting, null when none.
CProgressDlg* Verbindungsfortschritt(int station);
