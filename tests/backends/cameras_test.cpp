// The cameras the photo scenes open: the test pattern that headless runs film, and the V4L2
// scan of the desktop, which lists only nodes that can capture pictures.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <fstream>

#include "backends/headless/test_pattern_camera.h"
#include "backends/sdl/v4l2_cameras.h"
#include "engine/log.h"
#include "support/temp_folder.h"

namespace {

using headless::TestPatternCameras;

class TestPatternCameraTest : public testing::Test {
  protected:
    TestPatternCameraTest() { engine::log::SetConsoleEnabled(false); }
    double now = 0.0;
    TestPatternCameras cameras{TestPatternCameras::BackAndFront(), [this] { return now; }};
};

TEST_F(TestPatternCameraTest, EachDeviceOpensOnceAtATimeAndAgainAfterRelease) {
    const auto devices = cameras.devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_FALSE(devices[0].isFrontFacing);
    EXPECT_TRUE(devices[1].isFrontFacing);

    auto back = cameras.Open(devices[0].name, 1280, 720, 30);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(cameras.Open(devices[0].name, 1280, 720, 30), nullptr);  // busy
    EXPECT_NE(cameras.Open(devices[1].name, 1280, 720, 30), nullptr);  // the other one
    back.reset();
    EXPECT_FALSE(cameras.isOpen(devices[0].name));
    EXPECT_NE(cameras.Open(devices[0].name, 1280, 720, 30), nullptr);
    EXPECT_EQ(cameras.opens(devices[0].name), 2);
    EXPECT_EQ(cameras.Open("no such camera", 1280, 720, 30), nullptr);
    cameras.Find(devices[1].name)->failToOpen = true;
    EXPECT_EQ(cameras.Open(devices[1].name, 1280, 720, 30), nullptr);
}

TEST_F(TestPatternCameraTest, FramesFollowTheClockAndAPausedSourceKeepsItsLastFrame) {
    cameras.Find("Test pattern (back)")->width = 64;
    cameras.Find("Test pattern (back)")->height = 32;
    auto source = cameras.Open("Test pattern (back)", 1280, 720, 30);
    platform::CameraFrame frame;
    EXPECT_FALSE(source->LatestFrame(frame));  // nothing before it plays
    source->Play();
    ASSERT_TRUE(source->LatestFrame(frame));
    EXPECT_EQ(frame.width, 64);
    EXPECT_EQ(frame.rgb.size(), 64u * 32u * 3u);
    const auto first = frame.sequence;
    EXPECT_FALSE(source->LatestFrame(frame));  // the same moment: no new frame
    now = 0.5;
    ASSERT_TRUE(source->LatestFrame(frame));
    EXPECT_GT(frame.sequence, first);
    source->Pause();
    now = 2.0;
    EXPECT_FALSE(source->LatestFrame(frame));
    platform::CameraFrame fresh;
    ASSERT_TRUE(source->LatestFrame(fresh));  // a new reader still gets the last frame
    EXPECT_EQ(fresh.sequence, frame.sequence);

    // The marker is in the top-left corner only.
    auto pixel = [&](int x, int y) {
        const auto at = static_cast<std::size_t>((y * 64 + x) * 3);
        return std::array<int, 3>{fresh.rgb[at], fresh.rgb[at + 1], fresh.rgb[at + 2]};
    };
    EXPECT_EQ(pixel(0, 0), (std::array<int, 3>{255, 255, 255}));
    EXPECT_NE(pixel(63, 0), pixel(0, 0));
    EXPECT_NE(pixel(0, 31), pixel(0, 0));
    EXPECT_NE(pixel(63, 31), pixel(63, 0));
}

TEST(V4l2Cameras, OnlyCaptureNodesAreListedAndNothingBlocks) {
    engine::log::SetConsoleEnabled(false);
    testing_support::TempFolder dev;
    std::ofstream(dev / "video0") << "not a device";
    ASSERT_EQ(mkfifo((dev / "video1").c_str(), 0600), 0);  // would block a plain open
    std::ofstream(dev / "audio0") << "";
    desktop::V4l2Cameras cameras({std::nullopt, std::nullopt, dev.path(), dev.path()});
    EXPECT_TRUE(cameras.devices().empty());
    engine::LogCapture logs;
    EXPECT_EQ(cameras.Open("video0", 1280, 720, 30), nullptr);
    EXPECT_TRUE(logs.Contains("Camera \"video0\" is not connected"));
}

TEST(V4l2Cameras, TheMachinesOwnNodesAreScannedWithoutTrouble) {
    // Whatever this machine has (often nothing): every listed camera has a name and opening
    // an unlisted one is refused.
    desktop::V4l2Cameras cameras;
    for (const auto& device : cameras.devices()) {
        EXPECT_FALSE(device.name.empty());
    }
    EXPECT_EQ(cameras.Open("", 1280, 720, 30), nullptr);
}

}  // namespace
