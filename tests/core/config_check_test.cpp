/*
 * Runs the check of a configuration folder against the folders in the source tree and the build,
 * and then against copies damaged in one way at a time. The check is given the host's own rule for
 * resolving a file, so a document or icon counts as present only if the host would serve it. The
 * cases mostly expect exactly one problem, which also shows that one defect does not set off
 * further complaints.
 */
#include "core/config_check.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <fstream>

#include "backends/confighost/static_file_server.h"
#include "support/temp_folder.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The resolver comes from the server itself, so the check and the host cannot disagree about what
// is served.
const pelko::ServedFileRule kHostRule = &confighost::ResolveServedFile;

constexpr const char* kCollectionPath = "Collection/ios/config_collection_ios.json";
constexpr const char* kConfigPath = "Zembrel/ios/config_verisse_ios.json";

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Removes the old entry first, because a link left there would be written through to its target,
// and opening a pipe for writing would wait for a reader.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::remove(file);
    std::ofstream(file, std::ios::binary) << text;
}

// A copy of the build's folder, which checks clean, for each case to break in one way.
class ConfigCheckTest : public testing::Test {
  protected:
    // The copy gives each test its own folder to damage and leaves the build's files untouched.
    ConfigCheckTest() {
        std::filesystem::copy(PELKO_BUILD_DATA_FOLDER, served,
                              std::filesystem::copy_options::recursive);
    }
    [[nodiscard]] std::vector<std::string> Problems() const {
        return pelko::CheckConfigurationFolder(served, kHostRule).problems;
    }
    // Starts each time from the build's untouched document, so a second call replaces the first
    // icon and nothing has to be undone. A failing ASSERT_NE leaves this function only, not the
    // test that called it.
    void SetIcon(const std::string& icon) {
        std::string text =
            ReadAll(std::filesystem::path(PELKO_BUILD_DATA_FOLDER) / kCollectionPath);
        const std::size_t at = text.find("\"/Collection/icons/paint.png\"");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string("\"/Collection/icons/paint.png\"").size(), "\"" + icon + "\"");
        Write(served / kCollectionPath, text);
    }

    testing_support::TempFolder folder;
    std::filesystem::path served = folder / "served";
};

TEST_F(ConfigCheckTest, TheRepositorysFolderChecksCleanInTheSourceTreeAndInTheBuild) {
    for (const char* bundled : {PELKO_SOURCE_DATA_FOLDER, PELKO_BUILD_DATA_FOLDER}) {
        const pelko::FolderReport report = pelko::CheckConfigurationFolder(bundled, kHostRule);
        EXPECT_THAT(report.problems, IsEmpty()) << bundled;
    }
    EXPECT_THAT(Problems(), IsEmpty());
    // The source folder names icons only the build draws; the check knows them all.
    std::vector<std::string> drawn;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(PELKO_BUILD_DATA_FOLDER) / "Collection" / "icons")) {
        drawn.push_back("/Collection/icons/" + entry.path().filename().string());
    }
    // Compared without regard to order, since a directory iterator promises none.
    EXPECT_THAT(drawn, testing::UnorderedElementsAreArray(pelko::BuildDrawnAssets()));
}

TEST_F(ConfigCheckTest, IconsTheHostWouldNotServeAreProblems) {
    // The target really exists, beside `served` and not inside it, so the link is refused for
    // where it leads and not for being broken.
    std::ofstream(folder / "secret.png") << "outside";
    std::filesystem::create_symlink(folder / "secret.png", served / "Collection" / "leak.png");
    for (const char* icon :
         {"/../../../../../../etc/passwd", "/Collection/leak.png", "/Collection/icons",
          "/Collection/icons/missing.png", "/Collection/./icons/paint.png"}) {
        SetIcon(icon);
        EXPECT_THAT(Problems(), ElementsAre(HasSubstr("is not a file the host serves"))) << icon;
    }
    SetIcon("https://cdn.example.org/paint.png");
    EXPECT_THAT(Problems(), IsEmpty()) << "another host's address is not this folder's concern";
}

TEST_F(ConfigCheckTest, DocumentsTheHostOrTheAppWouldRefuseAreProblems) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> breakIt;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"fifo",
         [](const std::filesystem::path& file) {
             std::filesystem::remove(file);
             // Reading a pipe that nobody writes to would block, so this case also shows that the
             // check does not simply open whatever it finds.
             ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
         },
         "not served by the host"},
        {"link out of the folder",
         [this](const std::filesystem::path& file) {
             // The target is a valid copy, so its place outside the folder is the only defect.
             std::filesystem::copy_file(file, folder / "outside.json");
             std::filesystem::remove(file);
             std::filesystem::create_symlink(folder / "outside.json", file);
         },
         "not served by the host"},
        {"over the size limit",
         [](const std::filesystem::path& file) {
             // The padding goes in before the last brace, which keeps the JSON valid. Its 1024 *
             // 1024 = 1048576 characters use up the whole limit alone, so the rest of the document
             // takes it over.
             std::string text = ReadAll(file);
             text.insert(text.rfind('}'),
                         ", \"padding\": \"" + std::string(1024 * 1024, 'x') + "\"");
             Write(file, text);
         },
         "more than the 1048576 the app accepts"},
        {"missing", [](const std::filesystem::path& file) { std::filesystem::remove(file); },
         ": missing"},
        {"mistyped member",
         [](const std::filesystem::path& file) {
             Write(file, R"({"versionPopUp": {"minVersion": "2.0.0", "dialogBlocking": "no"}})");
         },
         "$.versionPopUp.dialogBlocking: expected true or false, found a string"},
    };
    const std::filesystem::path file = served / kConfigPath;
    // Read before the first case damages the file, and written back after each one so that the
    // defects do not add up.
    const std::string original = ReadAll(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt(file);
        EXPECT_THAT(Problems(), ElementsAre(HasSubstr(c.problem)));
        std::filesystem::remove(file);
        Write(file, original);
    }
}

TEST_F(ConfigCheckTest, BytesFromTheFilesAreEscapedInTheReport) {
    // JSON decodes the two escapes into real control characters. U+0085 is the bytes C2 85 in
    // UTF-8, and that is how it shows up in the expected text. The second file holds bytes that
    // are no UTF-8 at all.
    Write(served / kConfigPath, R"({"versionPopUp": {"minVersion": "2.\u001b[2J\u0085"}})");
    Write(served / "Zembrel/ios/config_ads_ios.json", "{\"appId\": \"\xff\xfe\"}");
    const std::vector<std::string> problems = Problems();
    ASSERT_EQ(problems.size(), 2u) << testing::PrintToString(problems);
    EXPECT_THAT(problems[0], HasSubstr("\"2.\\x1b[2J\\xc2\\x85\" is not a dotted version"));
    EXPECT_THAT(problems[1], HasSubstr("not valid JSON"));
    EXPECT_THAT(problems[1], HasSubstr("\\xff"));
    for (const std::string& line : problems) {
        EXPECT_EQ(line.find_first_of("\x1b\xff\xfe\x85"), std::string::npos) << line;
    }
}

}  // namespace
