#pragma once
// The drawings of the built-in parts shown in the part dialog, by shape
// word; one picture stands for the components and the mesh-file parts.
#include <QPixmap>
#include <cstdint>

QPixmap Teilbild(std::int32_t formwort, int groesse);
