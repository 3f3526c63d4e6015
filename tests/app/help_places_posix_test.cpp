// --help on POSIX says where the settings and the best score are: the XDG folders.
#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"

namespace {

TEST(HelpPlacesTest, TheUsageNamesTheXdgFolders) {
    const std::string usage = UsageText();
    for (const char* part : {"$XDG_CONFIG_HOME/blazewick", "~/.config/blazewick", "$XDG_DATA_HOME/blazewick",
                             "~/.local/share/blazewick"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    EXPECT_EQ(usage.find("APPDATA"), std::string::npos);
}

}  // namespace
