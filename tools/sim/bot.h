// The simulator's bot: a player that reads the game's records each frame and chooses the keys.
// One record per run of the simulator, reset by StartBot. It draws from its own generator, never
// from the game's, so a run is fixed by the game seed and the bot seed together.
#pragma once

#include <cstdint>

struct BotStats {
    int runs;            // game scenes entered
    int best_level;      // highest level seen in any run
    int bosses_beaten;   // bosses that left while the ship was alive
    int level_sum;       // the last level of each finished or current run, summed
    long long game_frames;  // frames spent in the game scene
    int top_weapon_level[3];  // the highest level each weapon reached in any run
};

struct BotState {
    std::uint64_t rng;       // xorshift64* state, never 0
    int last_frame;          // the frame `keys` were chosen for
    std::uint8_t keys[256];  // this frame's keys
    int released_at[256];    // frame a key last went up; a re-press within the dash window dashes
    bool held[256];          // whether the key was held in the previous chosen frame
    int move_x;              // -1, 0, 1: the steering last chosen
    int move_y;
    int dash_key;            // key of a double tap under way, 0 when none
    int dash_step;           // 0 press, 1 release, 2 press again
    bool resting;            // fire key up to win energy back
    int switch_cooldown;     // frames before X may be pressed again
    int want_weapon;         // the weapon X is pressed towards
    int trial_frames;        // frames left with a weapon tried for a change
    int kept_weapon;         // 0..2: the only weapon used; -1: the bot chooses
    int fed_weapon;          // 0..2: the weapon given the experience of the others; -1: none
    int feed_frames;         // frames left with the fed weapon selected after a volley
    bool boss_seen;          // the boss was active at the last look
    int run_level;           // highest level of the current run
    bool in_game;
    bool gives_up;           // each run, stop dodging after a while (so runs end in a soak)
    long long careless_at;   // game frame of this run from which the ship sits still
    long long run_frames;    // game frames of the current run
    BotStats stats;
};

extern BotState bot_state;

// Seeds the bot's generator and clears every record; call before the program starts. With
// `gives_up`, every run the bot stops steering after 2,000 to 20,000 frames of its choosing,
// so runs end and the result screen and a new run follow.
void StartBot(std::uint64_t seed, bool gives_up);
// Keeps the bot to one weapon (0..2), so that weapon alone gains levels; -1 lets it choose.
void KeepBotWeapon(int weapon);
// Raises one weapon (0..2) on the others' kills: until it reaches level 2 the bot fires its
// strongest other gun and selects the fed weapon as soon as each volley has left, so the
// enemies those shots destroy give their experience to it; from level 2 on the bot keeps to
// it. This is how the homing launcher, harmless at level 0, climbs. -1 turns it off.
void FeedBotWeapon(int weapon);
// Fills keys[0..255] for `frame` from the game's records as they stand now; the same frame
// asked twice gives the same keys.
void BotKeysFor(int frame, std::uint8_t keys[256]);
// Counts bosses and levels after a presented frame.
void ObserveBotFrame();
