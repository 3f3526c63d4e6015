// Fuzzes the settings reader and its in-place rewrite. The input is a few changes to make and
// a settings text: byte 0 gives how many changes (up to 7), three bytes each (which entry, and
// two for its new value), then the text. The text is read, the changes are made as the options
// would make them, and the text is rewritten. Aborts unless the rewritten text reads back
// exactly the settings written, every line other than the changed values and the added lines
// is byte for byte as it was, and a second rewrite changes nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/key_names.h"
#include "platform/settings/ini_text.h"
#include "platform/settings/settings.h"

namespace {

using namespace sdl_kit;

[[noreturn]] void Fail(const char* what, std::string_view text, std::string_view patched) {
    std::fprintf(stderr, "settings fuzzer: %s\n--- text ---\n", what);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputs("\n--- rewritten ---\n", stderr);
    std::fwrite(patched.data(), 1, patched.size(), stderr);
    std::fputs("\n", stderr);
    std::abort();
}

std::vector<IniLine> Lines(std::string_view text) {
    std::vector<IniLine> lines;
    for (std::size_t at = 0; at < text.size(); at = lines.back().next) lines.push_back(ScanIniLine(text, at));
    return lines;
}

// `b` is `a`, or `a` with one space put in at its start (or, with at_end, at its end).
bool SameOrSpaced(std::string_view a, std::string_view b, bool at_end) {
    if (a == b) return true;
    if (b.size() != a.size() + 1) return false;
    return at_end ? (b.back() == ' ' && b.substr(0, a.size()) == a)
                  : (b.front() == ' ' && b.substr(1) == a);
}

// Every line of `text` is in `patched`, in order: as it was, or, for an entry, with only its
// value changed; the lines between are entries put in, and after the last, new sections.
void CheckLinesKept(std::string_view text, std::string_view patched) {
    const std::vector<IniLine> was = Lines(text), now = Lines(patched);
    const std::string_view eol = IniLineBreak(text);  // what the rewrite ends lines with
    std::size_t j = 0;
    for (std::size_t i = 0; i < was.size(); ++i) {
        const IniLine& o = was[i];
        const std::string_view o_break = text.substr(o.end, o.next - o.end);
        // A last line without a line break may get one, when lines go in after it (a '\r' it
        // ended with may then read as part of that line break).
        const bool unbroken = o.next == text.size() && o_break.empty();
        for (;; ++j) {
            if (j == now.size()) Fail("a line of the text is lost", text, patched);
            const IniLine& p = now[j];
            const std::string_view p_break = patched.substr(p.end, p.next - p.end);
            std::size_t p_end = p.end;
            if (unbroken) {
                p_end = p.next;
                if (p.next - p.start >= eol.size() && patched.substr(p.next - eol.size(), eol.size()) == eol)
                    p_end -= eol.size();
            }
            if (!unbroken && o_break != p_break) {
                if (p.kind != IniLine::Entry) Fail("a line break changed", text, patched);
                continue;
            }
            if (text.substr(o.start, o.end - o.start) == patched.substr(p.start, p_end - p.start))
                break;
            if (o.kind == IniLine::Entry && p.kind == IniLine::Entry && o.name == p.name &&
                SameOrSpaced(text.substr(o.start, o.value_at - o.start),
                             patched.substr(p.start, p.value_at - p.start), true) &&
                SameOrSpaced(text.substr(o.value_at + o.value_size, o.end - o.value_at - o.value_size),
                             patched.substr(p.value_at + p.value_size, p_end - p.value_at - p.value_size),
                             false))
                break;  // its value changed, and only that
            if (p.kind != IniLine::Entry) Fail("a line that is not an entry went in", text, patched);
        }
        ++j;
    }
    for (; j < now.size(); ++j)
        if (now[j].kind != IniLine::Entry && now[j].kind != IniLine::Heading && now[j].kind != IniLine::Blank)
            Fail("a line at the end is neither an entry, a heading nor blank", text, patched);
}

// A key with a name of its own, which reads back as it: every code but ScanUnknown.
bool Nameable(int code) {
    const char* name = keys::ScancodeName(code);
    return name != nullptr && keys::ScancodeFromName(name) == code;
}

// Makes one change to `s`, as the options page would: keys swap and are refused as there.
void Change(Settings& s, const SettingEntry& entry, unsigned value) {
    const std::string section = entry.section;
    if (section == "keys") {
        const int code = static_cast<int>(value % 512);
        if (code != 0 && Nameable(code) &&
            KeyBindingRefusal(s, static_cast<GameKey>(entry.slot), code) == nullptr)
            BindKey(s, static_cast<GameKey>(entry.slot), code);
        return;
    }
    if (section == "pad") {
        const unsigned action = value % kGameKeyCount;
        if (action == GameKeyQuit) s.pad[entry.slot] = kNoAction;
        else BindPadButton(s, static_cast<PadButton>(entry.slot), static_cast<GameKey>(action));
        return;
    }
    static const char* const kWords[] = {"true", "false", "auto", "whole", "fit", "quits", "asks"};
    const std::string text = value % 2 ? kWords[(value / 2) % 7] : std::to_string((value / 2) % 101);
    entry.read(text.c_str(), entry.slot, s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t changes = data[0] % 8;
    if (size < 1 + 3 * changes) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1 + 3 * changes,
                                size - 1 - 3 * changes);
    std::string complaints;
    Settings target = ParseSettings(text, "fuzz.ini", complaints);
    const auto entries = SettingEntries();
    for (std::size_t i = 0; i < changes; ++i) {
        const std::uint8_t* c = data + 1 + 3 * i;
        Change(target, entries[c[0] % entries.size()], c[1] | (c[2] << 8));
    }
    const std::string patched = PatchSettingsText(text, target);
    std::string again_complaints;
    const Settings read = ParseSettings(patched, "fuzz.ini", again_complaints);
    if (SettingsText(read) != SettingsText(target)) Fail("it reads back other settings", text, patched);
    CheckLinesKept(text, patched);
    if (PatchSettingsText(patched, target) != patched) Fail("a second rewrite changed it", text, patched);
    return 0;
}
