#pragma once
// The pictures of the catalogue's 128 symbols: 33 of our own, the rest one
// default picture. Drawn once at 32 x 32 and scaled for the tree.
#include <QIcon>
#include <QPixmap>

QPixmap Katalogsymbolbild(int symbol, int groesse);
QIcon Katalogsymbolicon(int symbol);
// The icon the tree shows as every item's selected picture.
inline constexpr int AuswahlSymbol = 16;
