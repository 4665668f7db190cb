#pragma once
// Menu commands whose dialogs live in other subsystems' ui libraries: the
// program supplies them at start-up (src/Programmaufbau.h), and the main
// frame runs the one registered for a command id with itself as parent.
#include <QWidget>
#include <functional>
#include <map>

using Fremdbefehl = std::function<void(QWidget* eltern)>;

std::map<int, Fremdbefehl>& Fremdbefehle();

// The catalogue bar's content, from the catalogue's ui library; empty: the
// bar stays blank.
using Leisteninhalt = std::function<QWidget*(QWidget* eltern)>;
Leisteninhalt& Katalogleisteninhalt();
