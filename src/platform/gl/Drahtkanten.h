#pragma once
// The edges a wireframe shows: every edge of the faces except those inside a
// flat face, that is the diagonal of a flat quad and the spokes of a flat
// disc, where two triangles of one plane meet. Without them a finely divided
// round body (cylinder caps, spheres, tori) seen small is a solid patch of lines.

#include <vector>

#include "platform/d3d/D3DXMesh.h"

// One flag per corner of the faces faceStart .. faceStart + faceCount - 1 (3
// per face, in face order): 1 when the edge from that corner to the next one
// of its face is drawn, 0 when it lies inside a flat face.
std::vector<unsigned char> Kantenmerker(const ID3DXMesh& mesh, DWORD faceStart, DWORD faceCount);
