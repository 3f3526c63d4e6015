// The game's mix: how loud every effect is in play, heard against the music, and the levelling
// that puts each encoded file at its mark with its true peak under the ceiling.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/loudness.h"
#include "tools/assetgen/sounds.h"

namespace assetgen {

// Frequent sounds sit well under the music, events near it, alarms clearly over it.
enum class Role { Frequent, Event, Alarm };

struct EffectLevel {
    const char* name;      // file under Sound/
    Role role;
    double against_music;  // LU: its loudest 400 ms in play minus the music's integrated loudness
    const char* why;
};

// Every effect once, in the game's slot order.
const std::vector<EffectLevel>& EffectLevels();
// The effect's row, or nullptr when the table has none.
const EffectLevel* FindEffectLevel(const std::string& name);

constexpr double kMusicIntegrated = -16.0;  // LUFS, every track's file
constexpr double kTruePeakCeiling = -1.0;   // dBTP, every file as decoded
constexpr double kMostOverMusic = 6.0;      // LU: no effect louder against the music than this
constexpr double kLevelTolerance = 1.0;     // LU: how far a file may sit from its mark

// dB by which the game's volumes put the effects under the music: the kit plays volume v of
// 255 at amplitude sqrt(v / 255), effects at 5 and music at 30.
double EffectsUnderMusic();
// The loudest momentary loudness the effect's file is levelled to, LUFS.
double EffectFileTarget(const EffectLevel& level);
// What the file's loudness reads as in play against the music, LU.
double AgainstMusic(double effect_momentary_max);

// What the levelling aims for: an effect's loudest 400 ms or a track's integrated loudness.
enum class Measure { MomentaryMax, Integrated };

struct LevelledSound {
    std::string name;
    std::vector<unsigned char> mp3;  // the file's bytes
    Samples decoded;                 // the file as a player decodes it
    Loudness loudness;               // of `decoded`
    double target = 0;               // LUFS
    Measure measure = Measure::MomentaryMax;
};

// Scales the sound, encodes it, decodes and measures the result, and repeats until the
// measure sits at the target and the true peak under the ceiling (shaping the loudest peaks
// when scaling alone cannot get both). `drift` is what encoding is expected to add to the
// reading, LU (0 when unknown); it comes back as found, so sounds of one kind levelled in a
// row mostly need a single encoding. False, with a line on stderr, when it cannot.
bool LevelAndEncode(const Sound& sound, Measure measure, double target, int kbps, double* drift,
                    LevelledSound* out);

}  // namespace assetgen
