// The boss's body contact and its volleys. No state beyond boss_state.
#pragma once

// The boss's box against the ship's: the contact sound and DamagePlayer on overlap.
void CheckBossContact();
// Counts the attack counter (twice as fast below a third of the hit points) and fires the
// kind's volley when it runs over.
void UpdateBossAttack();
// The volley of the boss's kind, by the step code current after this frame's movement.
void FireBossVolley();
