#pragma once
// The pictures of the scene tool bars' buttons and of the structure tree's
// items, drawn by the program (16 x 15 and 16 x 16 pixels).
#include <QIcon>

// The picture of a tool bar command; an empty icon for an unknown one.
QIcon Leistensymbol(int befehl);
// Tree pictures by their number in the catalogue's list (30 world, 2 body,
// 17 component, 16 selected).
QIcon Baumsymbol(int bild);
// The small icon of a scene window's frame (16 and 32 pixels).
QIcon Szenenfenstersymbol();
