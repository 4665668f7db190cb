#pragma once
// The circle of a circular robot move through start, via and end point, and
// the axis and angle that carry the start to the end through the via point
// with DreheUmAchse (which turns by the negative of its angle).

// 1 with the circle's centre and radius; 0 for collinear points (or two
// equal ones), the outputs left as they were.
int BerechneKreismittelpunkt(const float p1[3], const float p2[3], const float p3[3], float mittelpunkt[3],
                             float& radius);

// a start, b end, c via point, m the centre. The axis comes back normalised,
// the angle in [0, 2 pi]; a full turn (end on the start) gives 2 pi.
void BerechneDrehachse(const float a[3], const float b[3], const float c[3], const float m[3], float achse[3],
                       float& winkel);
