// Owns player_state, the ship; InitPlayer resets it at the start of every run, except
// `invuln_frames`, `fire_counter` and `flash`, which carry over from the last run.
#include "game/player/player.h"

#include "game/enemies/effect.h"
#include "game/game_images.h"
#include "game/play_field.h"
#include "game/player/bomb.h"
#include "game/player/weapons.h"
#include "game/sound_slots.h"
#include "platform/kit.h"
#include "shell/keyboard.h"
#include "shell/scene_manager.h"
#include "shell/sound.h"

PlayerState player_state;

namespace {

// Start of a run: below the window; the first step brings the ship up to the lower limit.
constexpr float kStartX = 240.0f;  // pixels
constexpr float kStartY = 512.0f;
constexpr float kStartVy = -5.0f;  // pixels per frame
constexpr float kBaseSpeed = 8.0f;
constexpr std::int32_t kHitBoxSize = 10;  // pixels
constexpr std::int32_t kStartBombs = 1;

constexpr float kAcceleration = 0.4f;       // pixels per frame per frame; also the friction
constexpr float kCruiseFactor = 0.5f;       // cruising limit = speed x 0.5
constexpr double kDashFactor = 1.5;         // dash velocity = speed x 1.5, formed in double
constexpr std::int32_t kDoubleTapFrames = 10;  // most frames up between the two presses
constexpr std::int32_t kDashMinEnergy = 50;    // a dash needs more than this
constexpr std::int32_t kDashEnergy = 100;
constexpr std::int32_t kDashProtection = 20;   // frames
constexpr std::int32_t kHitProtection = 5;     // frames
constexpr float kKnockBack = 10.0f;            // pixels per frame, downwards
constexpr std::int32_t kEnergyRegen = 3;       // per frame with the fire key up

constexpr float kHalfShip = 16.0f;    // pixels: the centre stays 16 inside the play field
constexpr float kFieldMin = kHalfShip;
constexpr float kFieldMaxX = kFieldWidth - kHalfShip;
constexpr float kFieldMaxY = kFieldHeight - kHalfShip;

constexpr std::int32_t kFadeFrames = 30;        // the white cover after the ship's destruction
constexpr std::int32_t kDeathHoldFrames = 100;  // the cover is held longer than this

constexpr std::int32_t kExpPerLevel = 100;
constexpr std::int32_t kTopExp = 99;
constexpr std::int32_t kExpRefund = 99;  // a lost level gives back 99, not 100

constexpr std::int32_t kHalfSprite = 16;  // pixels: the ship picture is 32 x 32
constexpr int kTransparent = 1;

// One axis of the steering: `negative` is Left or Up, `positive` Right or Down.
struct Axis {
    float* velocity;
    bool* dashing;
    int negative_key;
    int positive_key;
};

bool DashRequested(int key) {
    return KeyJustPressed(key) && keyboard_state.frames_since_down[key] <= kDoubleTapFrames &&
           player_state.energy > kDashMinEnergy;
}

void Dash(const Axis& axis, double direction) {
    PlaySlotAt(SlotDash, FieldPan(player_state.x));
    *axis.velocity = static_cast<float>(static_cast<double>(player_state.speed) * kDashFactor *
                                        direction);
    *axis.dashing = true;
    player_state.energy -= kDashEnergy;
    player_state.invuln_frames = kDashProtection;
}

void SteerAxis(const Axis& axis) {
    const float limit = player_state.speed * kCruiseFactor;
    float& v = *axis.velocity;
    // The negative key wins when both are held.
    if (KeyHeld(axis.negative_key) && !*axis.dashing) {
        v = v - kAcceleration;
        if (v < -limit) v = -limit;
        if (DashRequested(axis.negative_key)) Dash(axis, -1.0);
    } else if (KeyHeld(axis.positive_key) && !*axis.dashing) {
        v = v + kAcceleration;
        if (v > limit) v = limit;
        if (DashRequested(axis.positive_key)) Dash(axis, 1.0);
    } else if (v > 0.0f) {
        // A glide ends only when friction carries the velocity past zero; in float a dash of
        // 12.0 crosses in its 31st step.
        v = v - kAcceleration;
        if (v < 0.0f) {
            v = 0.0f;
            *axis.dashing = false;
        }
    } else if (v < 0.0f) {
        v = v + kAcceleration;
        if (v > 0.0f) {
            v = 0.0f;
            *axis.dashing = false;
        }
    }
}

void MoveAndKeepInField() {
    // Whole pixels only: a velocity below 1 in size does not move the ship.
    player_state.x = player_state.x + static_cast<float>(static_cast<std::int32_t>(player_state.vx));
    player_state.y = player_state.y + static_cast<float>(static_cast<std::int32_t>(player_state.vy));
    if (player_state.x - kHalfShip < 0.0f) player_state.x = kFieldMin;
    if (player_state.x + kHalfShip > kFieldWidth) player_state.x = kFieldMaxX;
    if (player_state.y - kHalfShip < 0.0f) player_state.y = kFieldMin;
    if (player_state.y + kHalfShip > kFieldHeight) player_state.y = kFieldMaxY;
}

// After the ship is gone: count the frames of the held white cover, then ask for the result
// scene in every frame until the manager switches.
void CountDownAfterDestruction() {
    if (screen_fade.state == FadeFull) player_state.death_frames += 1;
    if (player_state.death_frames > kDeathHoldFrames) scene_manager.next_scene = SceneResult;
}

}  // namespace

void InitPlayer() {
    player_state.x = kStartX;
    player_state.y = kStartY;
    player_state.width = kHitBoxSize;
    player_state.height = kHitBoxSize;
    player_state.vx = 0.0f;
    player_state.vy = kStartVy;
    player_state.speed = kBaseSpeed;
    player_state.alive = true;
    for (std::int32_t w = 0; w < kWeaponCount; ++w) {
        player_state.weapon_level[w] = 0;
        player_state.weapon_exp[w] = 0;
    }
    player_state.dashing_x = false;
    player_state.dashing_y = false;
    player_state.life = kMaxLife;
    player_state.energy = kMaxEnergy;
    player_state.weapon = 0;
    player_state.bombs = kStartBombs;
    player_state.death_frames = 0;
}

void UpdatePlayer() {
    if (!player_state.alive) {
        CountDownAfterDestruction();
        return;
    }

    // The vertical energy test sees what a horizontal dash of the same frame has left.
    SteerAxis(Axis{&player_state.vx, &player_state.dashing_x, KeyLeft, KeyRight});
    SteerAxis(Axis{&player_state.vy, &player_state.dashing_y, KeyUp, KeyDown});
    MoveAndKeepInField();

    // Shots start from where the ship has just moved to.
    if (KeyHeld(KeyFire)) {
        FireWeapon();
    } else {
        player_state.energy += kEnergyRegen;
    }
    SwitchWeapon();  // after the fire step: a new weapon fires from the next frame
    ArmBomb();

    // `flash` is cleared by the draw, so it has to be set again in every protected frame.
    if (player_state.invuln_frames > 0) {
        player_state.invuln_frames -= 1;
        player_state.flash = true;
    }

    // Regeneration, a dash and the last shot of a volley may overshoot within the frame.
    if (player_state.energy > kMaxEnergy) {
        player_state.energy = kMaxEnergy;
    } else if (player_state.energy < 0) {
        player_state.energy = 0;
    }
}

void DrawPlayer() {
    const std::int32_t left = static_cast<std::int32_t>(player_state.x) - kHalfSprite;
    const std::int32_t top = static_cast<std::int32_t>(player_state.y) - kHalfSprite;
    if (player_state.alive) DrawImage(left, top, game_images.unit_images[0], kTransparent);
    // The overlay shows even for the destroyed ship, in the frame of its destruction.
    if (player_state.flash) DrawImage(left, top, game_images.unit_vanish_images[0], kTransparent);
    // The ship's protection relies on this: a protected step sets it again every frame.
    player_state.flash = false;
}

void DamagePlayer(std::int32_t amount) {
    const std::int32_t at_x = static_cast<std::int32_t>(player_state.x);
    const std::int32_t at_y = static_cast<std::int32_t>(player_state.y);
    if (!player_state.flash && player_state.invuln_frames == 0) {
        LoseWeaponExp(amount / 4 + 1);
        SpawnEffect(at_x, at_y, EffectBurst);
        player_state.life -= amount;
        player_state.vy = kKnockBack;
        player_state.flash = true;
        player_state.invuln_frames = kHitProtection;
    }
    // Exactly 0 LP is still alive; the next hit that gets through ends the run.
    if (player_state.life < 0) {
        player_state.life = 0;
        PlaySlotAt(SlotShipDestroyed, FieldPan(player_state.x));
        SpawnEffect(at_x, at_y, EffectShipDestroyed);
        player_state.alive = false;
        StartFadeOut(MakeColor(255, 255, 255), kFadeFrames);
        music_fade.mode = MusicFadeOut;
    }
}

void GainWeaponExp(std::int32_t amount) {
    const std::int32_t w = player_state.weapon;
    player_state.weapon_exp[w] += amount;
    if (player_state.weapon_level[w] == kTopWeaponLevel) {
        if (player_state.weapon_exp[w] >= kExpPerLevel) player_state.weapon_exp[w] = kTopExp;
        return;
    }
    // One level at most per gain; the rest waits for the next gain.
    if (player_state.weapon_exp[w] >= kExpPerLevel) {
        PlaySlotAt(SlotPowerUp, FieldPan(player_state.x));
        player_state.weapon_exp[w] -= kExpPerLevel;
        player_state.weapon_level[w] += 1;
        if (player_state.weapon_level[w] > kTopWeaponLevel) player_state.weapon_level[w] = kTopWeaponLevel;
    }
}

void LoseWeaponExp(std::int32_t amount) {
    const std::int32_t w = player_state.weapon;
    player_state.weapon_exp[w] -= amount;
    if (player_state.weapon_level[w] == 0) {
        if (player_state.weapon_exp[w] < 0) player_state.weapon_exp[w] = 0;
        return;
    }
    if (player_state.weapon_exp[w] < 0) {
        PlaySlotAt(SlotPowerDown, FieldPan(player_state.x));
        player_state.weapon_exp[w] += kExpRefund;
        player_state.weapon_level[w] -= 1;
        if (player_state.weapon_level[w] < 0) player_state.weapon_level[w] = 0;
    }
}
