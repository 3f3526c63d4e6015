// The boss move table and the movement routines; no state beyond boss_state.
#include "game/boss/boss_moves.h"
#include "game/play_field.h"

#include "game/game_math.h"
#include "game/player/geometry.h"

// Entry 0 is the descent, done once per arrival; a row that runs out starts again at entry 1.
// Entries behind RowEnd are never read.
const std::int32_t BossMoveTable[kBossKinds][kBossMoveEntries] = {
    {Enter,       ToLeft,      ToRight,     RowEnd,      0,           0,           0,           0,           0,           0},  // kind 0
    {Enter,       ToLeft,      Dive,        Rise,        ToRight,     Dive,        Rise,        RowEnd,      0,           0},  // kind 1
    {Enter,       AvoidPlayer, ChasePlayer, RowEnd,      0,           0,           0,           0,           0,           0},  // kind 2
    {Enter,       ToLeft,      ToRight,     ChasePlayer, Dive,        Rise,        RowEnd,      0,           0,           0},  // kind 3
    {Enter,       ToLeft,      ToRight,     RowEnd,      0,           0,           0,           0,           0,           0},  // kind 4
    {Enter,       Dive,        Rise,        ChasePlayer, RowEnd,      0,           0,           0,           0,           0},  // kind 5
    {Enter,       ChasePlayer, RowEnd,      0,           0,           0,           0,           0,           0,           0},  // kind 6
    {Enter,       ToRight,     ToLeft,      RowEnd,      0,           0,           0,           0,           0,           0},  // kind 7
    {Enter,       ToLeft,      Dive,        ToRight,     Rise,        AvoidPlayer, ChasePlayer, Dive,        Rise,        RowEnd},  // kind 8
    {Enter,       ToLeft,      ToRight,     ChasePlayer, Dive,        ToRight,     ToLeft,      ChasePlayer, Rise,        RowEnd},  // kind 9
};

namespace {

constexpr float kBossAcceleration = 0.3f;  // pixels per frame, per frame
constexpr float kTopLine = 64.0f;          // cruising line and the end of the entry descent
constexpr float kBottomLine = 448.0f;      // the end of a dive
constexpr float kLeftLimit = 80.0f;        // the centre stays 80 pixels (half the picture) inside
constexpr float kRightLimit = 400.0f;
constexpr float kBossHalfWidth = 80.0f;
constexpr std::int32_t kFieldCentreX = kFieldWidth / 2;
constexpr double kWoundedSpeedFactor = 1.5;  // below a quarter of the hit points
constexpr float kDiveSpeedFactor = 2.0f;     // a dive always allows twice the cap

constexpr std::int32_t kHeadingLeft = 0;
constexpr std::int32_t kHeadingUp = 90;
constexpr std::int32_t kHeadingRight = 180;
constexpr std::int32_t kHeadingDown = 270;

// The heading `code` takes this frame.
std::int32_t HeadingFor(std::int32_t code, std::int32_t player_x) {
    BossState& b = boss_state;
    switch (code) {
        case Enter:
        case Dive: return kHeadingDown;
        case ToLeft: return kHeadingLeft;
        case ToRight: return kHeadingRight;
        case Rise: return kHeadingUp;
        // Heads for the half of the field the ship is not in.
        case AvoidPlayer: return player_x - kFieldCentreX >= 0 ? kHeadingLeft : kHeadingRight;
        // No dead zone: straight above the ship it moves right.
        case ChasePlayer: return b.x - static_cast<float>(player_x) > 0.0f ? kHeadingLeft : kHeadingRight;
        default: return b.heading;
    }
}

// Tests whether the step is over after the move, snapping to the line it was heading for.
bool StepEnded(std::int32_t code) {
    BossState& b = boss_state;
    switch (code) {
        case Enter:
            if (b.y > kTopLine) { b.y = kTopLine; return true; }
            return false;
        case ToLeft:
            if (b.x <= kLeftLimit) { b.x = kLeftLimit; return true; }
            return false;
        case ToRight:
            if (b.x >= kRightLimit) { b.x = kRightLimit; return true; }
            return false;
        case Dive:
            if (b.y > kBottomLine) { b.y = kBottomLine; return true; }
            return false;
        case Rise:
            if (b.y < kTopLine) { b.y = kTopLine; return true; }
            return false;
        case AvoidPlayer:
        case ChasePlayer:
            return b.step_timer < 0;
        default:
            return false;
    }
}

}  // namespace

void StepBossMovement(std::int32_t player_x) {
    BossState& b = boss_state;
    const std::int32_t code = BossMoveTable[b.kind][b.step];
    const bool timed = code == AvoidPlayer || code == ChasePlayer;
    // A timed step runs step_duration + 1 frames: it ends when the timer reaches -1.
    if (timed) b.step_timer -= 1;
    b.heading = HeadingFor(code, player_x);
    if (code == Dive) {
        b.speed += kBossAcceleration;
        const float cap = b.max_speed * kDiveSpeedFactor;
        if (b.speed > cap) b.speed = cap;
    } else {
        AccelerateBoss();
    }
    MoveBoss();
    if (StepEnded(code)) {
        b.speed = 0.0f;
        b.step += 1;
        b.step_timer = b.step_duration;
    }
}

void AccelerateBoss() {
    BossState& b = boss_state;
    b.speed += kBossAcceleration;
    if (b.hp < b.max_hp / 4) {
        // Product and comparison in double, as the wounded cap has always been measured.
        const double cap = static_cast<double>(b.max_speed) * kWoundedSpeedFactor;
        if (static_cast<double>(b.speed) > cap) b.speed = static_cast<float>(cap);
    } else if (b.speed > b.max_speed) {
        b.speed = b.max_speed;
    }
}

void MoveBoss() {
    BossState& b = boss_state;
    const double r = DegreesToRadians(b.heading);
    // Each product is rounded to float before it is subtracted.
    b.y -= static_cast<float>(Sine(r) * b.speed);
    b.x -= static_cast<float>(Cosine(r) * b.speed);
    if (b.x - kBossHalfWidth < 0.0f) b.x = kLeftLimit;
    if (b.x + kBossHalfWidth > kFieldWidth) b.x = kRightLimit;
}
