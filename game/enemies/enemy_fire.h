// The three volleys an enemy can fire, chosen by its fire_pattern. No state of their own:
// the shots go into enemy_shots.
#pragma once

#include <cstdint>

struct Enemy;

// One shot from the centre, aimed at the ship by LaunchProjectile.
void FireAimedVolley(const Enemy& enemy);
// level / 5 + 3 slow shots turning from `first_angle` by 360 / (level / 10 + 3) degrees.
void FireRingVolley(const Enemy& enemy, std::int32_t first_angle, std::int32_t level);
// A bar 8 pixels left and a fast bar 8 pixels right of the centre, straight down.
void FireTwinVolley(const Enemy& enemy);
