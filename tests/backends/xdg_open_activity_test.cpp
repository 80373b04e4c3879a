/*
 * Checks which addresses leave the app through XdgOpenActivity and in what form they arrive, with
 * a small shell script in place of the desktop's opener. A test gives the activity the script's
 * path, asks for an address, waits for the launched openers and then reads back what the script
 * recorded in the fixture's temporary folder. The lookup of installed apps is tested in the same
 * folder, by pointing the XDG variables at it.
 */
#include "backends/sdl/xdg_open_activity.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/headless_test.h"
#include "support/temp_folder.h"

namespace {

// The opener is a recording script: it writes each argument it was given on a line.
class XdgOpenActivityTest : public testing_support::HeadlessTest {
  protected:
    XdgOpenActivityTest() {
        std::ofstream script(opener);
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << (folder / "arguments").string()
               << "'\n";
        // Closed before any launch: the text may still sit in the stream's buffer, and Linux
        // refuses to execute a file that is open for writing.
        script.close();
        chmod(opener.c_str(), 0755);
    }

    // Gives an empty text when the script has not run, since the file is then missing and nothing
    // is copied.
    std::string Arguments() {
        std::ifstream in(folder / "arguments");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testing_support::TempFolder folder;
    std::filesystem::path opener = folder / "opener";
};

TEST_F(XdgOpenActivityTest, AnHttpsAddressIsOneArgumentThatNoShellReads) {
    // A shell reading this would expand ${IFS} to white space and run touch, leaving the file
    // `ran`; the address itself holds no literal space, which would get it refused.
    const std::string tricky =
        "https://example.org/?q=$(touch${IFS}" + (folder / "ran").string() + ");`id`&x='1'|y";
    {
        desktop::XdgOpenActivity activity(opener.string());
        EXPECT_TRUE(activity.OpenUrl(tricky));
        activity.WaitForOpeners();
    }
    EXPECT_EQ(Arguments(), tricky + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "ran"));
}

TEST_F(XdgOpenActivityTest, AnythingButHttpsAndPlainMailIsRefusedWithoutStartingTheOpener) {
    desktop::XdgOpenActivity activity(opener.string());
    for (const char* url :
         {"http://example.org/", "file:///etc/passwd", "javascript:alert(1)", "https://",
          "https:///etc", "https://a b", "-https://x", "https://x\n--help", "ftp://example.org",
          "mailto:", "mailto:nobody", "mailto:a@b.org?cc=c@d.org", "mailto:a@b.org,c@d.org",
          "mailto:a@b.org?subject=hi&body=attach", "mailto:a@b.org?subject=a b"}) {
        EXPECT_FALSE(activity.OpenUrl(url)) << url;
    }
    activity.WaitForOpeners();
    // A start without arguments would still leave a newline, as printf goes through its format
    // once, so the empty text proves that the script never ran.
    EXPECT_EQ(Arguments(), "");
    EXPECT_TRUE(logs.Contains(
        "Activity: refused to open \"http://example.org/\": only https addresses and plain "
        "mail addresses"));
}

TEST_F(XdgOpenActivityTest, APlainMailAddressReachesTheOpenerAsOneArgument) {
    const std::string mail = "mailto:help@pelko.example?subject=Pelko%20Playroom%202.1.3";
    {
        desktop::XdgOpenActivity activity(opener.string());
        EXPECT_TRUE(activity.OpenUrl(mail));
        activity.WaitForOpeners();
    }
    EXPECT_EQ(Arguments(), mail + "\n");
}

}  // namespace

namespace {

// An app counts as installed when an XDG application folder holds its desktop entry; names
// that are no package names are never looked up, so they cannot reach outside those folders.
TEST_F(XdgOpenActivityTest, AnAppIsInstalledWhenItsDesktopEntryIsInAnApplicationFolder) {
    const auto home = folder / "home";
    const auto system = folder / "system";
    std::filesystem::create_directories(home / "applications");
    std::filesystem::create_directories(system / "applications");
    std::ofstream(home / "applications" / "com.pelko.drums.desktop") << "[Desktop Entry]\n";
    std::ofstream(system / "applications" / "com.pelko.paint.desktop") << "[Desktop Entry]\n";
    // From home/applications the name ../../x climbs back to `folder`, where this entry really
    // exists, so a lookup that followed the path would find it.
    std::ofstream(folder / "x.desktop") << "[Desktop Entry]\n";  // outside: "../../x"
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("XDG_DATA_DIRS", ("relative/share:" + system.string()).c_str(), 1);
    desktop::XdgOpenActivity activity(opener.string());
    const struct {
        const char* name;
        bool installed;
    } cases[] = {{"com.pelko.drums", true},
                 {"com.pelko.paint", true},
                 {"com.pelko.ocean", false},
                 {"../../x", false},
                 {"com.pelko.drums.desktop/..", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(activity.IsAppInstalled(c.name), c.installed) << c.name;
    }
    // The environment belongs to the whole process, so later tests would otherwise look into this
    // test's folders.
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
}

}  // namespace
