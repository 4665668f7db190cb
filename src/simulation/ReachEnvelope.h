#pragma once
// Reach envelopes ("Workspace") of the robots: shells of triangle patches
// swept by the tool centre point over the axis ranges, one builder per
// kinematics family, joined into one mesh, placed with the robot's base and
// kept in the robot's envelope slot, which the scene draws.

#include "model/Roboterdaten.h"
#include "platform/d3d/D3DXMesh.h"

class CD3DrawSystem;
class Elementbeziehungen;

// The envelope slot of robot `roboter` of a station (null: none shown).
ID3DXMesh*& Huellkurvenplatz(int station, int roboter);
// Releases every envelope (reset, project close).
void GibHuellkurvenFrei();
// Releases the station's envelopes (its robots were rebuilt or removed).
void GibHuellkurvenFrei(int station);

// What a build made, for whoever wants to check it: per patch its grid
// (rows x columns of points); skipped patches have 0 rows.
struct Huellkurvenaufbau {
  static constexpr int MaxFlaechen = 5;
  int Flaechen = 0;
  int Zeilen[MaxFlaechen] = {};
  int Spalten[MaxFlaechen] = {};
};

// The three builders: 0 on success (the mesh is in the slot); the mesh
// creation's error code; E_OUTOFMEMORY after a reported allocation failure;
// D3DERR_INVALIDCALL for a robot with too few axes or no base component.
// The previous envelope of the slot is released first in every case.
HRESULT CreateWorkspace_00040001(Elementbeziehungen& szene, Roboterdaten& r, int roboter,
                                 Huellkurvenaufbau* aufbau = nullptr);
HRESULT CreateWorkspace_00050001(Elementbeziehungen& szene, Roboterdaten& r, int roboter,
                                 Huellkurvenaufbau* aufbau = nullptr);
HRESULT CreateWorkspace_00060001(Elementbeziehungen& szene, Roboterdaten& r, int roboter,
                                 Huellkurvenaufbau* aufbau = nullptr);
// The builder of the robot's kinematics type; D3DERR_INVALIDCALL for none.
HRESULT ErzeugeHuellkurve(Elementbeziehungen& szene, Roboterdaten& r, int roboter, Huellkurvenaufbau* aufbau = nullptr);

// Circle through the tool points of axis `achse` at a, (a + b) / 2 and b
// (radians, the other axes from werte); x and the height take part. Returns
// the radius and replaces a and b by the polar angles of the arc's ends about
// the centre, kept off the vertical through joint 1. Collinear points: 0,
// with a, b and the centre untouched.
float ErmittleBahnkreisWinkel(Roboterdaten& r, int achse, float& a, float& b, float werte[8], float mittelpunkt[3]);
// The same fit for the five-axis builder; clips the range [lo, hi] (radians)
// where the arc would pass behind the vertical through joint 1. Collinear
// points or an arc that never meets the vertical leave the range as it is.
void ErmittleBahnkreis(Roboterdaten& r, int achse, float& lo, float& hi, float werte[8]);

// The step rule: |integer part of (width / divisor)| steps, at least one.
int Schrittzahl(float breite, float teiler);

// Installs the drawing of the station's envelopes as the scene object's
// robot hook (wire-frame, after the bodies).
void InstalliereHuellkurvenzeichnung(CD3DrawSystem& szene);
