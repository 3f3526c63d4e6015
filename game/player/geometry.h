// The shared rules of position, overlap, aim and heading. No state.
#pragma once

#include <cstdint>

constexpr double kPi = 3.14159265358979;

// Whole degrees to radians, in double precision.
inline double DegreesToRadians(double degrees) { return degrees / 180.0 * kPi; }

// Centre, width and height of two boxes; true when they overlap or touch.
bool BoxesOverlap(std::int32_t x1, std::int32_t y1, std::int32_t w1, std::int32_t h1,
                  std::int32_t x2, std::int32_t y2, std::int32_t w2, std::int32_t h2);
// Whole degrees, -180..180, heading from (x, y) toward the truncated (tx, ty).
std::int32_t AimAngle(float x, float y, float tx, float ty);
// One step of `speed` pixels along `angle` degrees.
void MoveAlongHeading(float& x, float& y, std::int32_t angle, float speed);
// NearestTarget, the homing shots' search and the one shared rule that reads the enemy and
// boss records, is declared in projectile.h beside its one caller.
