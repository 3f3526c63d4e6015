// The sound sheet's rows: lettering, a min/max waveform and an FFTW spectrogram per sound.
#include "tools/assetgen/sound_sheet.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/assetgen/lettering.h"

namespace assetgen {

namespace {

// Layout in pixels.
constexpr int kSheetWidth = 1640;
constexpr int kMargin = 12;
constexpr int kHeaderHeight = 56;
constexpr int kRowHeight = 104;
constexpr int kPanelHeight = 92;
constexpr int kTextWidth = 340;
constexpr int kWaveX = kMargin + kTextWidth;
constexpr int kWaveWidth = 560;
constexpr int kSpectrumX = kWaveX + kWaveWidth + 16;
constexpr int kSpectrumWidth = kSheetWidth - kSpectrumX - kMargin;

// Spectrogram: a Hann-windowed frame per column, frequencies on a log scale.
constexpr int kFrame = 2048;        // samples, 21.5 Hz a bin at 44.1 kHz
constexpr double kLowHz = 40.0;     // bottom of the panel
constexpr double kHighHz = 20000.0; // top of the panel
constexpr double kFloorDb = -96.0;  // dBFS shown black
constexpr double kTopDb = -6.0;     // dBFS shown at the hottest colour

const Rgba kBackground = Hex(0x202024);
const Rgba kPanel = Hex(0x101014);
const Rgba kText = Hex(0xffffff);
const Rgba kNote = Hex(0xb8b8c4);
const Rgba kWave = Hex(0x7fd4ff);
const Rgba kCeiling = Hex(0xff5050);

void Write(Image& img, const std::string& text, int size, int x, int y, Rgba colour) {
    LetterStyle style;
    style.fill = Flat(colour);
    DrawLettering(img, RenderText(text.c_str(), size), x, y, style);
}

std::string Format(const char* format, double a, double b = 0.0, double c = 0.0) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

// Rounded to the tenth printed, so that -0.04 shows as +0.0 and not as -0.0.
double OneDecimal(double v) { return std::round(v * 10.0) / 10.0 + 0.0; }

const char* RoleName(Role r) {
    switch (r) {
        case Role::Frequent: return "frequent";
        case Role::Event: return "event";
        case Role::Alarm: return "alarm";
    }
    return "";
}

// Black through violet and orange to pale yellow, for 0..1.
Rgba Heat(float t) {
    const Rgba stops[] = {Hex(0x000000), Hex(0x3b0f70), Hex(0x8c2981), Hex(0xde4968), Hex(0xfe9f6d),
                          Hex(0xfcfdbf)};
    float at = std::clamp(t, 0.0f, 1.0f) * 5.0f;
    int i = std::min(4, static_cast<int>(at));
    return Mix(stops[i], stops[i + 1], at - static_cast<float>(i));
}

// The lowest and highest sample of each column, with the -1 dBFS ceiling drawn across.
void DrawWaveform(Image& img, const Samples& s, int x0, int y0) {
    ClearRect(img, x0, y0, kWaveWidth, kPanelHeight, kPanel);
    const float half = kPanelHeight / 2.0f;
    const float mid = static_cast<float>(y0) + half;
    const float ceiling = static_cast<float>(std::pow(10.0, kTruePeakCeiling / 20.0));
    for (int x = 0; x < kWaveWidth; ++x) {
        std::size_t a = s.size() * static_cast<std::size_t>(x) / kWaveWidth;
        std::size_t b = std::max(a + 1, s.size() * static_cast<std::size_t>(x + 1) / kWaveWidth);
        float lo = 0.0f, hi = 0.0f;
        for (std::size_t i = a; i < b && i < s.size(); ++i) lo = std::min(lo, s[i]), hi = std::max(hi, s[i]);
        int top = static_cast<int>(std::floor(mid - hi * half));
        int bottom = static_cast<int>(std::ceil(mid - lo * half));
        for (int y = std::max(top, y0); y <= std::min(bottom, y0 + kPanelHeight - 1); ++y)
            BlendPixel(img, x0 + x, y, kWave, 1.0f);
        for (float edge : {mid - ceiling * half, mid + ceiling * half})
            BlendPixel(img, x0 + x, static_cast<int>(edge), kCeiling, x % 6 < 3 ? 0.8f : 0.0f);
    }
}

// What the spectrogram needs for every column: its window and the bins each pixel row spans.
struct Spectrum {
    float* frame = nullptr;
    fftwf_complex* bins = nullptr;
    fftwf_plan plan = nullptr;
    std::vector<float> window;
    std::vector<int> first_bin, end_bin;  // per pixel row, bottom up
};

// Magnitude in dBFS of each column's frame, drawn bottom (kLowHz) to top (kHighHz); each pixel
// row shows the strongest bin of its band.
void DrawSpectrogram(Image& img, const Samples& s, int x0, int y0, Spectrum& sp) {
    ClearRect(img, x0, y0, kSpectrumWidth, kPanelHeight, kPanel);
    // A full-scale sine through the Hann window peaks at kFrame / 4 in its bin.
    const double reference_db = 20.0 * std::log10(kFrame / 4.0);
    for (int x = 0; x < kSpectrumWidth; ++x) {
        long centre = static_cast<long>(s.size() * static_cast<std::size_t>(x) / kSpectrumWidth);
        for (int i = 0; i < kFrame; ++i) {
            long at = centre - kFrame / 2 + i;
            float v = at >= 0 && at < static_cast<long>(s.size()) ? s[static_cast<std::size_t>(at)] : 0.0f;
            sp.frame[i] = v * sp.window[static_cast<std::size_t>(i)];
        }
        fftwf_execute(sp.plan);
        for (int y = 0; y < kPanelHeight; ++y) {
            double power = 0.0;
            for (int b = sp.first_bin[static_cast<std::size_t>(y)]; b < sp.end_bin[static_cast<std::size_t>(y)]; ++b)
                power = std::max(power, static_cast<double>(sp.bins[b][0]) * sp.bins[b][0] +
                                            static_cast<double>(sp.bins[b][1]) * sp.bins[b][1]);
            double db = power > 0.0 ? 10.0 * std::log10(power) - reference_db : kFloorDb;
            float t = static_cast<float>((db - kFloorDb) / (kTopDb - kFloorDb));
            img.At(x0 + x, y0 + kPanelHeight - 1 - y) = Heat(t);
        }
    }
}

// Name and figures: for an effect its role and how it sits against the music in play.
void DrawCaption(Image& img, const LevelledSound& s, int x, int y) {
    Write(img, s.name, 16, x, y + 2, kText);
    const Loudness& l = s.loudness;
    double seconds = static_cast<double>(s.decoded.size()) / kSampleRate;
    if (s.measure == Measure::MomentaryMax) {
        const EffectLevel* level = FindEffectLevel(s.name);
        std::string role = level ? RoleName(level->role) : "no role";
        Write(img, role + Format(", %.2f s", seconds), 12, x, y + 24, kNote);
        Write(img, Format("loudest 400 ms  %.1f LUFS", l.momentary_max), 12, x, y + 42, kText);
        Write(img, Format("in play  %+.1f LU against the music", OneDecimal(AgainstMusic(l.momentary_max))), 12, x,
              y + 60, kText);
    } else {
        Write(img, Format("music, %.1f s", seconds), 12, x, y + 24, kNote);
        Write(img, Format("integrated  %.1f LUFS", l.integrated), 12, x, y + 42, kText);
        Write(img, Format("loudest 400 ms  %.1f LUFS", l.momentary_max), 12, x, y + 60, kText);
    }
    Write(img, Format("true peak  %.1f dBTP", l.true_peak), 12, x, y + 78, kText);
}

}  // namespace

Image DrawSoundSheet(const std::vector<LevelledSound>& sounds) {
    int rows = static_cast<int>(sounds.size());
    Image sheet(kSheetWidth, kHeaderHeight + rows * kRowHeight + kMargin, kBackground);
    Write(sheet,
          Format("Every sound as decoded from its file: waveform with the %.0f dBTP ceiling dashed, "
                 "spectrogram from %.0f Hz to %.0f kHz",
                 kTruePeakCeiling, kLowHz, kHighHz / 1000.0),
          16, kMargin, kMargin, kText);
    Write(sheet,
          Format("Music levelled to %.0f LUFS integrated; in play the effects sound %.1f dB under "
                 "it (the game's volumes)",
                 kMusicIntegrated, EffectsUnderMusic()),
          12, kMargin, kMargin + 24, kNote);
    Spectrum sp;
    sp.frame = fftwf_alloc_real(kFrame);
    sp.bins = fftwf_alloc_complex(kFrame / 2 + 1);
    if (sp.frame && sp.bins) sp.plan = fftwf_plan_dft_r2c_1d(kFrame, sp.frame, sp.bins, FFTW_ESTIMATE);
    if (!sp.plan) std::fprintf(stderr, "assetgen: no spectrograms on the sound sheet: FFTW cannot plan a transform\n");
    const double kPi = 3.141592653589793;
    for (int i = 0; i < kFrame; ++i)
        sp.window.push_back(static_cast<float>(0.5 - 0.5 * std::cos(2.0 * kPi * i / kFrame)));
    for (int y = 0; y < kPanelHeight; ++y) {
        double f0 = kLowHz * std::pow(kHighHz / kLowHz, static_cast<double>(y) / kPanelHeight);
        double f1 = kLowHz * std::pow(kHighHz / kLowHz, static_cast<double>(y + 1) / kPanelHeight);
        int b0 = static_cast<int>(f0 * kFrame / kSampleRate);
        sp.first_bin.push_back(b0);
        sp.end_bin.push_back(std::min(kFrame / 2 + 1, std::max(b0 + 1, static_cast<int>(f1 * kFrame / kSampleRate))));
    }
    for (int r = 0; r < rows; ++r) {
        const LevelledSound& s = sounds[static_cast<std::size_t>(r)];
        int y = kHeaderHeight + r * kRowHeight;
        DrawCaption(sheet, s, kMargin, y);
        DrawWaveform(sheet, s.decoded, kWaveX, y);
        if (sp.plan) DrawSpectrogram(sheet, s.decoded, kSpectrumX, y, sp);
    }
    if (sp.plan) fftwf_destroy_plan(sp.plan);
    fftwf_free(sp.bins);
    fftwf_free(sp.frame);
    fftwf_cleanup();
    return sheet;
}

}  // namespace assetgen
