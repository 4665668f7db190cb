#pragma once
// The pictures of the tool-bar buttons and menu entries: the desktop's icon
// theme where it has a picture for the command, our own small drawings where
// it has none (the simulation commands, the link box).
#include <QIcon>
#include <QString>

// Freedesktop name the command's picture is looked up under; empty when the
// command has no picture or only our own.
QString Themenname(int befehl);
// The command's picture; a null icon for commands without one.
QIcon Befehlssymbol(int befehl);
// The picture beside the link combo box of the tool bar.
QIcon Schnittstellensymbol();
// The program's own icon, for every window of the program.
QIcon Programmsymbol();
