// Sharing a saved photo on the desktop: without a portal the file goes to the opener as one
// argument that no shell reads, and the opener is waited for before the share sheet goes.
#include "backends/sdl/desktop_share_sheet.h"

#include <gmock/gmock.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "support/headless_test.h"
#include "support/temp_folder.h"

namespace {

class DesktopShareSheetTest : public testing_support::HeadlessTest {
  protected:
    DesktopShareSheetTest() {
        std::ofstream script(opener);
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << (folder / "arguments").string()
               << "'\n";
        script.close();
        chmod(opener.c_str(), 0755);
        // No session bus answers here, so the portal cannot.
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (folder / "no-bus").string()).c_str(),
               1);
    }
    ~DesktopShareSheetTest() override { unsetenv("DBUS_SESSION_BUS_ADDRESS"); }

    std::string Arguments() {
        std::ifstream in(folder / "arguments");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testing_support::TempFolder folder;
    std::filesystem::path opener = folder / "opener";
};

TEST_F(DesktopShareSheetTest, WithoutAPortalThePhotoGoesToTheOpenerAsOneArgument) {
    const std::filesystem::path photo = folder / "TalkingPhoto_1 $(touch ran);`id`.jpg";
    std::ofstream(photo) << "jpeg";
    {
        desktop::DesktopShareSheet share(opener.string(), true);
        share.ShareFile(photo);
    }  // waits for the opener
    EXPECT_EQ(Arguments(), photo.string() + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "ran"));
    EXPECT_FALSE(std::filesystem::exists("ran"));
}

TEST_F(DesktopShareSheetTest, AFileThatIsNotThereIsNotShared) {
    {
        desktop::DesktopShareSheet share(opener.string(), false);
        share.ShareFile(folder / "missing.jpg");
    }
    EXPECT_EQ(Arguments(), "");
}

}  // namespace
