#pragma once
// The program listing on paper: 65 lines a page in Courier New, each page
// headed with the station's name and "Seite i von n".

#include <string>

class QPrinter;
class StlTextModell;

inline constexpr int StlDruckzeilenProSeite = 65;

// Pages the listing of a program with this many lines takes (at least one).
int StlDruckseiten(int zeilen);
// Prints on a printer that is set up already; the number of pages printed,
// 0 when the printer could not be started.
int DruckeStlProgramm(QPrinter& drucker, const StlTextModell& programm, const std::string& stationsname);
