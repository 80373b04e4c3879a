// The desktop gallery on real files: where the Pictures folder is, names that never replace a
// photo, failures that leave nothing behind, and the encoding worker's answer on the main loop.
#include "backends/sdl/pictures_gallery.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "backends/sdl/jpeg_codec.h"
#include "support/headless_test.h"
#include "support/temp_folder.h"

namespace {

using testing::ElementsAre;

// The whole file as bytes, or an empty vector when it cannot be opened.
std::vector<std::uint8_t> Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// File names only, sorted because a directory is listed in no fixed order.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Each case is the text of a user-dirs file. A relative path, another variable, a climb out of the
// home folder, a missing quote or a missing entry gives no folder.
TEST(PicturesFolderTest, OnlyAbsoluteOrHomeRelativePaths) {
    struct Case {
        const char* text;
        std::optional<std::filesystem::path> folder;
    };
    // Passed in, so the result does not depend on who runs the test: "$HOME/Bilder" becomes
    // /home/kid/Bilder.
    const std::filesystem::path home = "/home/kid";
    for (const Case& c : {
             Case{"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
             Case{"# comment\nXDG_PICTURES_DIR=\"/srv/photos\"\n",
                  std::filesystem::path("/srv/photos")},
             Case{"XDG_PICTURES_DIR=\"relative/dir\"\n", std::nullopt},
             Case{"XDG_PICTURES_DIR=\"$OTHER/dir\"\n", std::nullopt},
             Case{"XDG_PICTURES_DIR=\"$HOME/../../etc\"\n", std::nullopt},
             Case{"XDG_PICTURES_DIR=$HOME/Unquoted\n", std::nullopt},
             Case{"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", std::nullopt},
             Case{"", std::nullopt},
         }) {
        EXPECT_EQ(desktop::PicturesDirFromUserDirs(c.text, home), c.folder) << c.text;
    }
}

// The suffix goes before the extension and counts up from 1 until a name is free.
TEST(WriteNewFileTest, ATakenNameGetsASuffixAndTheFirstPhotoIsUnchanged) {
    testing_support::TempFolder folder;
    const std::vector<std::uint8_t> first{1, 2, 3}, second{4, 5}, third{6};
    EXPECT_EQ(desktop::WriteNewFile(folder.path(), "TalkingPhoto_202435123.jpg", first),
              folder.path() / "TalkingPhoto_202435123.jpg");
    EXPECT_EQ(desktop::WriteNewFile(folder.path(), "TalkingPhoto_202435123.jpg", second),
              folder.path() / "TalkingPhoto_202435123_1.jpg");
    EXPECT_EQ(desktop::WriteNewFile(folder.path(), "TalkingPhoto_202435123.jpg", third),
              folder.path() / "TalkingPhoto_202435123_2.jpg");
    EXPECT_THAT(Names(folder.path()),
                ElementsAre("TalkingPhoto_202435123.jpg", "TalkingPhoto_202435123_1.jpg",
                            "TalkingPhoto_202435123_2.jpg"))
        << "no temporary file is left";
    // The names alone would not show an overwrite, so the bytes are read back as well.
    EXPECT_EQ(Read(folder.path() / "TalkingPhoto_202435123.jpg"), first);
    EXPECT_EQ(Read(folder.path() / "TalkingPhoto_202435123_1.jpg"), second);
}

TEST(WriteNewFileTest, AnUnwritableAlbumOrNoBytesLeaveNoFile) {
    testing_support::TempFolder folder;
    // A file where the album's parent folder should be: nothing can be made below it.
    std::ofstream(folder.path() / "Pictures") << "not a folder";
    EXPECT_EQ(desktop::WriteNewFile(folder.path() / "Pictures" / "TalkingGallery", "a.jpg", {1}),
              std::nullopt);
    // This folder can be written, so only the lack of bytes stops the file.
    EXPECT_EQ(desktop::WriteNewFile(folder.path(), "empty.jpg", {}), std::nullopt);
    // Neither failure may leave a partial or temporary file, so only the blocking file remains.
    EXPECT_THAT(Names(folder.path()), ElementsAre("Pictures"));
}

// The headless engine supplies the main loop on which the gallery answers.
class PicturesGalleryTest : public testing_support::HeadlessTest {};

TEST_F(PicturesGalleryTest, EncodesOnItsWorkerAndAnswersOnTheMainLoop) {
    testing_support::TempFolder folder;
    // Declared outside the block because the callbacks hold a reference to it and run after the
    // gallery is gone.
    std::vector<platform::GallerySaveResult> answers;
    {
        desktop::PicturesGallery gallery(folder.path());
        // A 4 x 2 picture with four channels: 4 * 2 * 4 = 32 bytes.
        engine::PixelImage image{4, 2, 4, std::vector<std::uint8_t>(4 * 2 * 4, 200)};
        gallery.Save(image, 75, "TalkingGallery", "TalkingPhoto_1.jpg",
                     [&](const platform::GallerySaveResult& r) { answers.push_back(r); });
        // The two bad requests stand behind a good one and must each get an answer of their own,
        // without disturbing it.
        gallery.Save(engine::PixelImage{}, 75, "TalkingGallery", "TalkingPhoto_2.jpg",
                     [&](const platform::GallerySaveResult& r) { answers.push_back(r); });
        gallery.Save(image, 75, "../escape", "TalkingPhoto_3.jpg",
                     [&](const platform::GallerySaveResult& r) { answers.push_back(r); });
        // No frame has been stepped yet, so even a save that is already finished has not answered.
        EXPECT_TRUE(answers.empty()) << "answers arrive on the main loop";
    }  // the worker finishes what was queued
    // One step delivers all three answers, in the order of the calls, although the gallery no
    // longer exists.
    driver.Step(1);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[0].saved);
    EXPECT_EQ(answers[0].file, folder.path() / "TalkingGallery" / "TalkingPhoto_1.jpg");
    EXPECT_FALSE(answers[1].saved) << "an empty picture is not a photo";
    EXPECT_FALSE(answers[2].saved) << "an album name cannot leave the Pictures folder";
    // Reads the file back, since a true flag alone would not prove that a whole JPEG was written.
    const auto decoded = desktop::DecodeJpeg(Read(answers[0].file));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 4);
    EXPECT_EQ(decoded->height, 2);
    // The empty picture must not leave a file in the album either.
    EXPECT_THAT(Names(folder.path() / "TalkingGallery"), ElementsAre("TalkingPhoto_1.jpg"));
}

}  // namespace
