// The bot's choice of keys: every frame it predicts where each hostile bullet, enemy and the
// boss will be over the next frames, tries the nine steering choices on a copy of the ship's
// motion, and takes the safest, leaning towards targets and items when nothing threatens.
// It allocates nothing, so it can drive the allocation count and the soak.
#include "tools/sim/bot.h"

#include <cmath>
#include <cstring>

#include "game/boss/boss.h"
#include "game/enemies/enemy.h"
#include "game/enemies/item.h"
#include "game/game_math.h"
#include "game/game_progress.h"
#include "game/player/bomb.h"
#include "game/player/player.h"
#include "game/player/projectile.h"
#include "shell/keyboard.h"
#include "shell/scene_manager.h"

BotState bot_state;

namespace {

constexpr int kLookAhead = 14;          // frames predicted ahead
constexpr float kShipHalf = 5.0f;       // half the ship's 10-pixel hit box
constexpr float kMargin = 4.0f;         // pixels of room kept around every hit box
constexpr float kStep = 0.4f;           // the ship's acceleration and friction per frame
constexpr float kCruise = 4.0f;         // the ship's cruising limit per axis
constexpr float kFieldMin = 16.0f;      // the ship's centre limits, both axes
constexpr float kFieldMax = 464.0f;
constexpr double kHitCost = 100.0;      // a predicted hit k frames ahead costs kHitCost / k
constexpr int kDashWindow = 10;         // reads with the key up that still make a double tap
constexpr int kSafeRepress = kDashWindow + 2;  // frames a released direction stays up
constexpr int kRestBelow = 80;          // energy at which the fire key is let go
constexpr int kFireAbove = 500;         // energy at which firing resumes
constexpr int kDashEnergy = 200;        // energy kept before a dash is tried
constexpr int kTrialOdds = 1500;        // one chance in this many per frame to try another weapon
constexpr int kTrialFrames = 300;       // how long a tried weapon is kept
constexpr int kSwitchCooldown = 2;      // frames between presses of X (each press must be new)
constexpr int kBossBombsKept = 1;       // bombs kept back for emergencies in a boss fight
constexpr int kFedLevel = 2;            // a fed weapon is fired itself from this level on
constexpr int kFeedingGunLevel = 4;     // the level a gun reaches before it feeds another
constexpr int kFeedFrames = 24;         // frames the fed weapon stays selected after a volley
constexpr float kHomeY = 390.0f;        // where the ship waits when nothing calls it elsewhere
constexpr float kBossBelow = 130.0f;    // pixels kept below the boss's centre
constexpr int kCarefulMin = 2000;       // game frames a giving-up bot plays well, at least
constexpr int kCarefulSpread = 18000;   // ... and at most this many more

// Predicted centres of every active hostile bullet, a frame at a time.
struct Predicted {
    float x[kLookAhead + 1];
    float y[kLookAhead + 1];
    float half_w;
    float half_h;
    bool active;
};
Predicted bullets[kEnemyShotCount];

std::uint64_t NextRandom() {
    std::uint64_t x = bot_state.rng;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    bot_state.rng = x;
    return x * 0x2545F4914F6CDD1DULL;
}

// 0..n-1 from the bot's own generator.
int BotRandom(int n) { return static_cast<int>(NextRandom() % static_cast<std::uint64_t>(n)); }

void PredictBullets() {
    for (int i = 0; i < kEnemyShotCount; ++i) {
        const Projectile& b = enemy_shots[i];
        Predicted& p = bullets[i];
        p.active = b.active;
        if (!b.active) continue;
        const double rad = static_cast<double>(b.angle) / 180.0 * 3.14159265358979;
        const float cx = static_cast<float>(Cosine(rad));
        const float cy = static_cast<float>(Sine(rad));
        float x = b.x, y = b.y, speed = b.speed;
        p.half_w = static_cast<float>(b.width / 2);
        p.half_h = static_cast<float>(b.height / 2);
        p.x[0] = x;
        p.y[0] = y;
        for (int k = 1; k <= kLookAhead; ++k) {
            // Bullets speed up towards their top speed; assume the worst, the faster one.
            speed = speed + 0.1f > b.max_speed ? b.max_speed : speed + 0.1f;
            const float s = speed > 0.0f ? speed : b.max_speed;
            x -= s * cx;
            y -= s * cy;
            p.x[k] = x;
            p.y[k] = y;
        }
    }
}

bool Touches(float ax, float ay, float ahw, float ahh, float bx, float by, float bhw, float bhh,
             float margin) {
    return std::fabs(ax - bx) <= ahw + bhw + margin && std::fabs(ay - by) <= ahh + bhh + margin;
}

// Steps a copy of the ship's motion under one steering choice, the way UpdatePlayer does.
void StepAxis(float& v, int dir, bool dashing) {
    if (dir < 0 && !dashing) {
        v -= kStep;
        if (v < -kCruise) v = -kCruise;
    } else if (dir > 0 && !dashing) {
        v += kStep;
        if (v > kCruise) v = kCruise;
    } else if (v > 0.0f) {
        v -= kStep;
        if (v < 0.0f) v = 0.0f;
    } else if (v < 0.0f) {
        v += kStep;
        if (v > 0.0f) v = 0.0f;
    }
}

float Clamp(float v) { return v < kFieldMin ? kFieldMin : (v > kFieldMax ? kFieldMax : v); }

struct Plan {
    double danger;  // predicted hits, nearer ones dearer
    int first_hit;  // frame of the first predicted hit, kLookAhead + 1 when none
    float end_x;    // where the ship would be at the end of the look-ahead
    float end_y;
};

Plan Evaluate(int mx, int my) {
    const PlayerState& s = player_state;
    Plan plan{0.0, kLookAhead + 1, s.x, s.y};
    float x = s.x, y = s.y, vx = s.vx, vy = s.vy;
    for (int k = 1; k <= kLookAhead; ++k) {
        StepAxis(vx, mx, s.dashing_x);
        StepAxis(vy, my, s.dashing_y);
        x = Clamp(x + std::trunc(vx));
        y = Clamp(y + std::trunc(vy));
        double hits = 0.0;
        for (const Predicted& b : bullets)
            if (b.active && Touches(x, y, kShipHalf, kShipHalf, b.x[k], b.y[k], b.half_w, b.half_h,
                                    kMargin))
                hits += 1.0;
        for (const Enemy& e : enemy_pool) {
            if (!e.active) continue;
            const float ey = e.y + std::trunc(e.speed) * static_cast<float>(k);
            if (Touches(x, y, kShipHalf, kShipHalf, e.x, ey, static_cast<float>(e.width / 2),
                        static_cast<float>(e.height / 2), kMargin + 4.0f))
                hits += 1.0;
        }
        if (boss_state.active &&
            Touches(x, y, kShipHalf, kShipHalf, boss_state.x, boss_state.y,
                    static_cast<float>(boss_state.width / 2), static_cast<float>(boss_state.height / 2),
                    kMargin + 12.0f))
            hits += 1.0;
        if (hits > 0.0) {
            plan.danger += hits * kHitCost / k;
            if (plan.first_hit > k) plan.first_hit = k;
        }
    }
    plan.end_x = x;
    plan.end_y = y;
    return plan;
}

// Where the ship would like to be when nothing threatens: under a target, near an item.
void Goal(float& gx, float& gy) {
    const PlayerState& s = player_state;
    gx = s.x;
    gy = kHomeY;
    if (boss_state.active) {
        gx = boss_state.x;
        if (gy < boss_state.y + kBossBelow) gy = boss_state.y + kBossBelow;
    } else {
        float best = 1e9f;
        for (const Enemy& e : enemy_pool)
            if (e.active && e.y < s.y - 40.0f && e.y > -16.0f) {
                const float d = std::fabs(e.x - s.x) + 0.3f * (s.y - e.y);
                if (d < best) {
                    best = d;
                    gx = e.x;
                }
            }
    }
    // Items fall towards the ship; one near enough is worth a detour.
    float nearest = 160.0f;
    for (const Item& it : item_pool)
        if (it.active && it.y < 470.0f) {
            const float d = std::fabs(it.x - s.x) + std::fabs(it.y - s.y);
            if (d < nearest) {
                nearest = d;
                gx = it.x;
                gy = it.y + 20.0f > kHomeY + 40.0f ? kHomeY + 40.0f : it.y + 20.0f;
            }
        }
    if (gy > kFieldMax) gy = kFieldMax;
}

bool MayPress(int key, int frame) {
    return bot_state.held[key] || frame - bot_state.released_at[key] >= kSafeRepress;
}

void Hold(int key) { bot_state.keys[key] = 1; }

// One frame of feeding: the strongest other gun fires one volley, then the fed weapon stays
// selected, with the fire key up, while the volley's shots are on their way. Returns whether
// to hold the fire key.
bool FeedFrame(bool may_fire) {
    BotState& b = bot_state;
    const PlayerState& s = player_state;
    int gun = b.fed_weapon == 1 ? 0 : 1;  // the spread gun, unless another hits harder
    for (int w = 0; w < kWeaponCount; ++w)
        if (w != b.fed_weapon && s.weapon_level[w] > s.weapon_level[gun]) gun = w;
    // The gun climbs first, on its own kills, until its volleys destroy enough to share.
    if (s.weapon_level[gun] < kFeedingGunLevel) {
        b.want_weapon = gun;
        return may_fire && s.weapon == gun;
    }
    // The volley left last frame: the counter went back to 0 with the key held.
    if (s.weapon == gun && b.held[KeyFire] && s.fire_counter == 0) b.feed_frames = kFeedFrames;
    if (b.feed_frames > 0) --b.feed_frames;
    const bool firing = may_fire && b.feed_frames == 0;
    b.want_weapon = firing ? gun : b.fed_weapon;
    return firing && s.weapon == gun;
}

void PlayFrame(int frame) {
    BotState& b = bot_state;
    const PlayerState& s = player_state;
    if (!s.alive) return;
    if (b.gives_up && b.run_frames >= b.careless_at) {
        Hold(KeyFire);
        return;
    }
    PredictBullets();

    // A double tap under way finishes first: press, release, press.
    if (b.dash_key != 0) {
        if (b.dash_step == 0 || b.dash_step == 2) Hold(b.dash_key);
        if (++b.dash_step > 2) b.dash_key = 0;
    } else {
        const Plan still = Evaluate(0, 0);
        Plan best = still;
        int best_mx = 0, best_my = 0;
        float gx = 0.0f, gy = 0.0f;
        Goal(gx, gy);
        double best_cost = 1e300;
        for (int my = -1; my <= 1; ++my)
            for (int mx = -1; mx <= 1; ++mx) {
                if (mx < 0 && !MayPress(KeyLeft, frame)) continue;
                if (mx > 0 && !MayPress(KeyRight, frame)) continue;
                if (my < 0 && !MayPress(KeyUp, frame)) continue;
                if (my > 0 && !MayPress(KeyDown, frame)) continue;
                const Plan p = Evaluate(mx, my);
                double cost = p.danger;
                cost += 0.03 * std::fabs(p.end_x - gx) + 0.01 * std::fabs(p.end_y - gy);
                if (p.end_x < 40.0f || p.end_x > 440.0f) cost += 0.3;
                // Keep the last choice on a tie, so the ship does not shiver.
                if (mx != b.move_x || my != b.move_y) cost += 0.05;
                if (cost < best_cost) {
                    best_cost = cost;
                    best = p;
                    best_mx = mx;
                    best_my = my;
                }
            }
        b.move_x = best_mx;
        b.move_y = best_my;
        const bool cornered = best.first_hit <= 3;
        if (cornered && s.energy > kDashEnergy && !s.dashing_x) {
            // Dash sideways, to the side with more room.
            b.dash_key = s.x < 240.0f ? KeyRight : KeyLeft;
            b.dash_step = 0;
            if (b.held[b.dash_key]) b.dash_step = 1;  // already held: release, then press
            if (b.dash_step == 0) Hold(b.dash_key);
            ++b.dash_step;
        } else {
            if (best_mx < 0) Hold(KeyLeft);
            if (best_mx > 0) Hold(KeyRight);
            if (best_my < 0) Hold(KeyUp);
            if (best_my > 0) Hold(KeyDown);
        }
        // The bomb when cornered with nowhere to dash, or to win back life.
        const bool low = s.life < 250 && best.first_hit <= kLookAhead;
        // A bomb wears the boss down hard, so spare ones go off in a boss fight.
        const bool on_boss = boss_state.active && boss_state.y > 0.0f && s.bombs > kBossBombsKept;
        // Otherwise bombs are kept for the boss, unless the stock is full anyway.
        const bool spare = s.bombs >= kMaxBombs && cornered;
        if ((low || on_boss || spare) && s.bombs > 0 && bomb_state.active == 0 && !b.held[KeyBomb])
            Hold(KeyBomb);
    }

    // Fire while there is energy; let the key go to win it back.
    if (b.resting && s.energy > kFireAbove) b.resting = false;
    if (!b.resting && s.energy < kRestBelow) b.resting = true;
    bool fire = !b.resting;

    // A fed weapon first; otherwise the strongest weapon, now and then another one for a
    // while, and homing at the boss once it hits hard enough, since it finds the boss wherever
    // it is.
    if (b.fed_weapon >= 0 && s.weapon_level[b.fed_weapon] < kFedLevel) {
        fire = FeedFrame(fire);
    } else if (b.fed_weapon >= 0) {
        b.want_weapon = b.fed_weapon;
    } else if (b.kept_weapon >= 0) {
        b.want_weapon = b.kept_weapon;
    } else if (b.trial_frames > 0) {
        --b.trial_frames;
    } else {
        int want = 0;
        for (int w = 1; w < kWeaponCount; ++w)
            if (s.weapon_level[w] > s.weapon_level[want]) want = w;
        if (boss_state.active && s.weapon_level[2] >= 2) want = 2;
        b.want_weapon = want;
        if (BotRandom(kTrialOdds) == 0) {
            b.want_weapon = BotRandom(kWeaponCount);
            b.trial_frames = kTrialFrames;
        }
    }
    if (fire) Hold(KeyFire);
    if (b.switch_cooldown > 0) {
        --b.switch_cooldown;
    } else if (s.weapon != b.want_weapon) {
        Hold(KeyWeapon);
        b.switch_cooldown = kSwitchCooldown;
    }
}

}  // namespace

void StartBot(std::uint64_t seed, bool gives_up) {
    std::memset(&bot_state, 0, sizeof bot_state);
    // splitmix64 of the seed, so that seeds 0, 1, 2 ... start far apart; never 0.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    bot_state.rng = z != 0 ? z : 1;
    bot_state.last_frame = -1;
    for (int& f : bot_state.released_at) f = -1000;
    bot_state.gives_up = gives_up;
    bot_state.kept_weapon = -1;
    bot_state.fed_weapon = -1;
}

void KeepBotWeapon(int weapon) { bot_state.kept_weapon = weapon >= 0 && weapon <= 2 ? weapon : -1; }

void FeedBotWeapon(int weapon) { bot_state.fed_weapon = weapon >= 0 && weapon <= 2 ? weapon : -1; }

void BotKeysFor(int frame, std::uint8_t keys[256]) {
    BotState& b = bot_state;
    if (frame != b.last_frame) {
        b.last_frame = frame;
        std::memset(b.keys, 0, sizeof b.keys);
        const std::int32_t scene = scene_manager.current_scene;
        if (scene == SceneTitle || scene == SceneResult) {
            // Space goes down every eighth frame, so it is just pressed again and again.
            if (frame % 8 < 2) Hold(KeySpace);
        } else {
            PlayFrame(frame);
        }
        for (int k = 0; k < 256; ++k) {
            const bool down = b.keys[k] != 0;
            if (b.held[k] && !down) b.released_at[k] = frame;
            b.held[k] = down;
        }
    }
    std::memcpy(keys, b.keys, sizeof b.keys);
}

void ObserveBotFrame() {
    BotState& b = bot_state;
    BotStats& st = b.stats;
    if (scene_manager.current_scene != SceneGame || scene_manager.init_pending) {
        if (b.in_game) {
            st.level_sum += b.run_level;
            b.in_game = false;
        }
        return;
    }
    if (!b.in_game) {
        b.in_game = true;
        ++st.runs;
        b.run_level = 0;
        b.boss_seen = false;
        b.run_frames = 0;
        b.careless_at = kCarefulMin + BotRandom(kCarefulSpread);
    }
    ++b.run_frames;
    ++st.game_frames;
    if (game_progress.level > b.run_level) b.run_level = game_progress.level;
    if (b.run_level > st.best_level) st.best_level = b.run_level;
    for (int w = 0; w < kWeaponCount; ++w)
        if (player_state.weapon_level[w] > st.top_weapon_level[w])
            st.top_weapon_level[w] = player_state.weapon_level[w];
    if (b.boss_seen && !boss_state.active && player_state.alive) ++st.bosses_beaten;
    b.boss_seen = boss_state.active;
}
