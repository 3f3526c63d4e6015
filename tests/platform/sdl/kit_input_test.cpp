// The SDL kit's key numbering, key source and quitting, and its random generator.
#include <algorithm>
#include <array>
#include <climits>
#include <utility>
#include <vector>

#include "tests/platform/sdl/headless_kit.h"

namespace {

// Each pair is checked in both directions, so a listed scancode must turn into its code and that
// code must turn back into the same scancode. A one-way table entry fails here.
TEST(KeyTable, SdlScancodesMapToDirectInputCodes) {
    struct Case {
        SDL_Scancode sdl;
        int dinput;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 1}, {SDL_SCANCODE_Z, 44},      {SDL_SCANCODE_X, 45},
        {SDL_SCANCODE_C, 46},     {SDL_SCANCODE_SPACE, 57},  {SDL_SCANCODE_UP, 200},
        {SDL_SCANCODE_LEFT, 203}, {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_DOWN, 208},
        {SDL_SCANCODE_1, 2},      {SDL_SCANCODE_0, 11},      {SDL_SCANCODE_Q, 16},
        {SDL_SCANCODE_A, 30},     {SDL_SCANCODE_M, 50},      {SDL_SCANCODE_RETURN, 28},
        {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_RSHIFT, 54}, {SDL_SCANCODE_LCTRL, 29},
        {SDL_SCANCODE_RCTRL, 157}, {SDL_SCANCODE_F1, 59},    {SDL_SCANCODE_F10, 68},
        {SDL_SCANCODE_F12, 88},   {SDL_SCANCODE_KP_0, 82},   {SDL_SCANCODE_KP_ENTER, 156},
        {SDL_SCANCODE_HOME, 199}, {SDL_SCANCODE_DELETE, 211},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sdl_kit::DirectInputFromScancode(c.sdl), c.dinput) << SDL_GetScancodeName(c.sdl);
        EXPECT_EQ(sdl_kit::ScancodeFromDirectInput(c.dinput), c.sdl) << c.dinput;
    }
    // Zero means "no key" on both sides: an unknown scancode gives code 0, and code 0 gives the
    // unknown scancode.
    EXPECT_EQ(sdl_kit::DirectInputFromScancode(SDL_SCANCODE_UNKNOWN), 0);
    EXPECT_EQ(sdl_kit::ScancodeFromDirectInput(0), SDL_SCANCODE_UNKNOWN);
}

TEST(KeyTable, NoTwoKeysShareACode) {
    // Remembers which scancode claimed each code. A zero entry can mean "unclaimed" because the
    // loop starts at scancode 1.
    std::array<int, 256> owners{};
    for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc) {
        const int code = sdl_kit::DirectInputFromScancode(sc);
        // Scancodes without a code all yield 0, so they must be skipped or they would count as
        // sharing it.
        if (code == 0) continue;
        // An assertion rather than an expectation, because the code indexes the 256-entry array on
        // the next line.
        ASSERT_LT(code, 256);
        EXPECT_EQ(owners[code], 0) << "code " << code << " for two scancodes";
        owners[code] = sc;
        EXPECT_EQ(sdl_kit::ScancodeFromDirectInput(code), sc);
    }
}

using KitInput = HeadlessKit;

// Frames count from 1 and Present moves to the next one, so the source's branches for frames 2 and
// 3 take effect after the first and second Present.
TEST_F(KitInput, KeySourceFeedsReadKeyboardAndIsKeyDownForTheCurrentFrame) {
    std::vector<int> asked;
    keys_ = [&asked](int frame, std::uint8_t keys[256]) {
        asked.push_back(frame);
        if (frame == 2) keys[57] = 1;
        if (frame == 3) keys[200] = 7;  // any non-zero is held
    };
    std::uint8_t keys[256];
    ASSERT_EQ(ReadKeyboard(keys), 0);
    EXPECT_EQ(keys[57], 0);
    EXPECT_EQ(IsKeyDown(57), 0);
    Present();
    ASSERT_EQ(ReadKeyboard(keys), 0);
    EXPECT_EQ(keys[57], 1);
    EXPECT_EQ(IsKeyDown(57), 1);
    // Codes just outside 0 to 255 read as not held.
    EXPECT_EQ(IsKeyDown(-1), 0);
    EXPECT_EQ(IsKeyDown(256), 0);
    Present();
    ASSERT_EQ(ReadKeyboard(keys), 0);
    EXPECT_EQ(keys[57], 0);
    // The source wrote 7, yet the game sees 1: held keys are normalised to exactly 1.
    EXPECT_EQ(keys[200], 1);
    // Asked once per frame, however often the game reads.
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3}));
}

// ProcessMessage returns 0 while the loop should go on. Presenting a frame does not change that;
// only the request makes the following call return non-zero.
TEST_F(KitInput, QuitRequestedByTheFrameHookEndsTheLoopAtTheNextMessage) {
    EXPECT_EQ(ProcessMessage(), 0);
    Present();
    EXPECT_EQ(ProcessMessage(), 0);
    sim_hooks::RequestQuit();
    EXPECT_NE(ProcessMessage(), 0);
}

// The real keyboard, not a script: only SDL's events reach the kit.
class BoundKeyboard : public HeadlessKit {
    void Configure(sim_hooks::SimOptions& options) override { options.key_source = nullptr; }
};

// Space always starts and Escape always quits, as the title says, whatever is bound to them or
// in their place: a start or quit key the player binds is one more key for it.
TEST_F(BoundKeyboard, SpaceAlwaysStartsAndEscapeAlwaysQuits) {
    using namespace sdl_kit;
    struct Case {
        const char* what;
        std::vector<std::pair<GameKey, SDL_Scancode>> bound;
        SDL_Scancode pressed;
        // Must be in ascending order without duplicates, since it is compared with a list built by
        // scanning codes from 0 to 255.
        std::vector<int> codes;  // held in the next snapshot
    };
    // Binding a key that another action already holds swaps the two. With fire bound to Space,
    // start takes over Z, so Z reports KeySpace, while Space reports both KeyFire and its fixed
    // KeySpace.
    const Case cases[] = {
        {"Space by default", {}, SDL_SCANCODE_SPACE, {KeySpace}},
        {"Escape by default", {}, SDL_SCANCODE_ESCAPE, {KeyEscape}},
        {"Z by default", {}, SDL_SCANCODE_Z, {KeyFire}},
        {"Space, start on Return", {{GameKeyStart, SDL_SCANCODE_RETURN}}, SDL_SCANCODE_SPACE, {KeySpace}},
        {"Return, start's key", {{GameKeyStart, SDL_SCANCODE_RETURN}}, SDL_SCANCODE_RETURN,
         {keys::DikReturn, KeySpace}},
        {"Escape, quit on Q", {{GameKeyQuit, SDL_SCANCODE_Q}}, SDL_SCANCODE_ESCAPE, {KeyEscape}},
        {"Q, quit's key", {{GameKeyQuit, SDL_SCANCODE_Q}}, SDL_SCANCODE_Q, {KeyEscape, keys::DikQ}},
        {"Space, fire's key", {{GameKeyFire, SDL_SCANCODE_SPACE}}, SDL_SCANCODE_SPACE, {KeyFire, KeySpace}},
        {"Z, start's key after the swap", {{GameKeyFire, SDL_SCANCODE_SPACE}}, SDL_SCANCODE_Z, {KeySpace}},
        {"Escape, bound to bomb all the same", {{GameKeyBomb, SDL_SCANCODE_ESCAPE}}, SDL_SCANCODE_ESCAPE,
         {KeyEscape, KeyBomb}},
        {"C, quit's key after the swap", {{GameKeyBomb, SDL_SCANCODE_ESCAPE}}, SDL_SCANCODE_C, {KeyEscape}},
    };
    for (const Case& c : cases) {
        Settings& settings = Kit().desktop.settings;
        // Starts each case from the defaults; otherwise a binding made by one case would carry
        // over into the next.
        settings = DefaultSettings();
        for (const auto& [action, key] : c.bound) BindKey(settings, action, key);
        SDL_Event e{};
        e.type = e.key.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = c.pressed;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        // The release is queued before any message is processed, so press and release arrive in
        // the same ProcessMessage call. The key must still show as held in that snapshot, or a
        // quick tap would be lost. The release also keeps the key from staying down into the next
        // case.
        e.type = e.key.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        ASSERT_EQ(ProcessMessage(), 0) << c.what;
        // The main loop's own Escape query sees what the snapshot sees.
        EXPECT_EQ(IsKeyDown(KeyEscape), std::count(c.codes.begin(), c.codes.end(), KeyEscape)) << c.what;
        std::uint8_t keys[256];
        ASSERT_EQ(ReadKeyboard(keys), 0);
        // Collects every held code, so an unexpected extra key fails the case just as a missing
        // one does.
        std::vector<int> held;
        for (int code = 0; code < 256; ++code)
            if (keys[code]) held.push_back(code);
        EXPECT_EQ(held, c.codes) << c.what;
    }
}

TEST(KitRandom, StaysWithinZeroToNInclusive) {
    sdl_kit::SeedRandom(1);
    // Zero leaves a single possible result, and INT_MAX is the bound where computing n + 1 in an
    // int would overflow.
    for (int n : {0, 1, 2, 6, 99, 359, 1000, INT_MAX}) {
        bool saw_zero = false, saw_n = false;
        for (int i = 0; i < 5000; ++i) {
            const int r = RandomUpTo(n);
            ASSERT_GE(r, 0) << n;
            ASSERT_LE(r, n) << n;
            saw_zero |= r == 0;
            saw_n |= r == n;
        }
        // Both ends are demanded only for small ranges. At n = 99 the chance of missing a given
        // value in 5000 draws is 0.99^5000, about 1e-22; at n = 1000 it is already near 0.7%, and
        // at INT_MAX a hit is very unlikely.
        if (n <= 99) {
            EXPECT_TRUE(saw_zero) << n;
            EXPECT_TRUE(saw_n) << n;
        }
    }
    // A negative bound yields 0 rather than a negative draw.
    EXPECT_EQ(RandomUpTo(-5), 0);
}

TEST(KitRandom, DrawsAreEvenlySpread) {
    sdl_kit::SeedRandom(12345);
    constexpr int kBuckets = 10;
    constexpr int kDraws = 100000;
    int counts[kBuckets] = {};
    // The bound is inclusive, so kBuckets - 1 gives indices 0 to 9.
    for (int i = 0; i < kDraws; ++i) ++counts[RandomUpTo(kBuckets - 1)];
    double chi2 = 0;
    for (int c : counts) {
        // Each bucket expects 100000 / 10 = 10000 draws. A count of 10100 has d = 100 and adds 100
        // * 100 / 10000 = 1 to the sum.
        const double d = c - kDraws / static_cast<double>(kBuckets);
        chi2 += d * d / (kDraws / static_cast<double>(kBuckets));
    }
    // 9 degrees of freedom: above 27.9 happens by chance one time in a thousand.
    EXPECT_LT(chi2, 27.9);
}

TEST(KitRandom, SameSeedSameDrawsOtherSeedOtherDraws) {
    // Reseeds on each call, so equal seeds must restart the sequence whatever was drawn before.
    auto draws = [](std::uint64_t seed) {
        sdl_kit::SeedRandom(seed);
        std::vector<int> out;
        for (int i = 0; i < 64; ++i) out.push_back(RandomUpTo(1000));
        return out;
    };
    EXPECT_EQ(draws(42), draws(42));
    EXPECT_NE(draws(42), draws(43));
}

TEST_F(KitInput, FixedSeedGivesTheSameDrawsOnEveryStart) {
    std::vector<int> first;
    for (int i = 0; i < 16; ++i) first.push_back(RandomUpTo(99));
    // A full stop and start must bring the generator back to its starting point. If InitPlatform
    // left it running on, the second batch would be draws 17 to 32 instead of a repeat of the
    // first 16.
    ASSERT_EQ(ShutdownPlatform(), 0);
    ASSERT_EQ(InitPlatform(), 0);
    std::vector<int> second;
    for (int i = 0; i < 16; ++i) second.push_back(RandomUpTo(99));
    EXPECT_EQ(first, second);
}

}  // namespace
