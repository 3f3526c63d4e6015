// --help on Windows says where the settings and the best score are: %APPDATA%\Blazewick, and
// names no POSIX folder.
#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"

namespace {

TEST(HelpPlacesTest, TheUsageNamesTheAppDataFolder) {
    const std::string usage = UsageText();
    const std::string place = "%APPDATA%\\Blazewick";
    const std::size_t first = usage.find(place);
    ASSERT_NE(first, std::string::npos) << usage;
    EXPECT_NE(usage.find(place, first + 1), std::string::npos) << "settings.ini and Hiscore.sav both";
    for (const char* posix : {"XDG", "~/", ".config", ".local"})
        EXPECT_EQ(usage.find(posix), std::string::npos) << posix;
}

}  // namespace
