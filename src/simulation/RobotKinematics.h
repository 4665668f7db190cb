#pragma once
// Forward and inverse kinematics of the robots assembled from jointed
// components. The chain frame is the scene frame with Y and Z exchanged
// (x = scene X, y = scene Z, z = scene Y, vertical), right-handed; the
// Denavit-Hartenberg chain is derived from the robot's built geometry at
// every call. Nothing here allocates.

#include "model/Roboterdaten.h"

inline constexpr std::int32_t Kinematik4Achsen = 0x40001;  // two horizontal arms, stroke, hand
inline constexpr std::int32_t Kinematik5Achsen = 0x50001;
inline constexpr std::int32_t Kinematik6Achsen = 0x60001;
inline constexpr std::int32_t Kinematik6AchsenB = 0x60002;  // second wrist arrangement

// Layout of the Denavit-Hartenberg arrays in Roboterdaten::Kinematikpuffer.
inline constexpr int DhOffsetD = 0;
inline constexpr int DhWinkelTheta = 8;
inline constexpr int DhLaengeA = 16;
inline constexpr int DhVerwindungAlpha = 24;

// Degrees (or lengths) to the radians the forward solution takes, and back.
inline constexpr double GradZuRad = 2.0 * 3.14159265358979323846 / 360.0;
inline constexpr double RadZuGrad = 360.0 * 0.5 / 3.14159265358979323846;

// Length of the common normal of the line through p along u and the line
// through q along v; for parallel lines the distance of q from the first
// line. Rounded to one decimal, never negative.
float AbstandZweierGeraden(const float u[3], const float p[3], const float v[3], const float q[3]);

// Tool centre point of the axis values (radians; a translational axis's
// length times 2 pi / 360). Position in scene order, orientation as angles
// about scene X, the vertical and scene Z. Rewrites the robot's
// Denavit-Hartenberg arrays; with speichern also its chain matrix, TcpPose
// and tool frame (under Zugriff, which the caller must not hold).
void DirekteKinematik(Roboterdaten& r, const float achswerte[8], float position[3], float orientierung[3],
                      int speichern);

// Axis values (degrees, lengths for translational axes) that bring the tool
// centre point to (x, y, z), scene coordinates. On entry werte[3..5] hold
// orientation increments (radians) relative to the stored chain matrix.
// Returns 1 and fills werte[0..n-1] on success; 0 leaves werte untouched
// (unknown type, out of reach, or an axis beyond its limits).
int InverseKinematik(const Roboterdaten& r, float x, float y, float z, float werte[8]);
