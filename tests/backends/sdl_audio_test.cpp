// The real SDL audio path, without sound hardware: SDL's "disk" driver writes what it plays to
// a raw file and reads what it captures from another.
#include <gmock/gmock.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "backends/sdl/sdl_audio_output.h"
#include "backends/sdl/sdl_microphone.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/log.h"
#include "support/temp_folder.h"

namespace {

// Reads one float's worth of bytes at a time until a read fails. A tail shorter than a float fails
// that read and is dropped, and a file that cannot be opened gives an empty vector, so the caller
// checks the size before it indexes.
std::vector<float> ReadFloats(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float value = 0.0f;
    while (in.read(reinterpret_cast<char*>(&value), sizeof value)) {
        samples.push_back(value);
    }
    return samples;
}

class SdlDiskAudioTest : public testing::Test {
  protected:
    // The members are constructed before this body runs, so folder already exists when its paths
    // go into the environment. SDL reads these variables when it opens audio, so they must be set
    // before a test opens its output or microphone.
    SdlDiskAudioTest() {
        engine::log::SetConsoleEnabled(false);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (folder / "out.raw").c_str(), 1);
        setenv("SDL_DISKAUDIOFILEIN", (folder / "in.raw").c_str(), 1);
    }
    // The environment belongs to the whole process, so it is cleared for the tests that run later.
    ~SdlDiskAudioTest() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIOFILEIN");
    }
    // Polls every 5 ms for up to 10 s. The condition is asked once more on return, so one that
    // came true during the last sleep still counts.
    template <class Done>
    static bool WaitFor(Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    testing_support::TempFolder folder;
};

TEST_F(SdlDiskAudioTest, TheMixerPlaysThroughTheDevice) {
    engine::AudioMixer mixer(44100, 2);
    // One channel at the mixer's own rate: each of the 4410 samples becomes one stereo frame, so
    // the clip should fill 8820 floats of the raw file.
    auto clip = engine::AudioClip::Create("tone", 4410, 1, 44100);
    clip->SetData(std::vector<float>(4410, 0.5f), 0);
    const engine::VoiceId voice = mixer.CreateVoice();
    mixer.Play(voice, clip, false, 1.0f, nullptr);
    {
        // The inner scope destroys the output before the file is read below.
        desktop::SdlAudioOutput output(mixer, 512);
        ASSERT_TRUE(output.open());
        ASSERT_TRUE(WaitFor([&] { return !mixer.IsPlaying(voice); }));
    }
    const auto written = ReadFloats(folder / "out.raw");
    // SDL may send a few silent buffers before the device is unpaused; the clip follows whole.
    const auto first = static_cast<std::size_t>(
        std::find_if(written.begin(), written.end(), [](float x) { return x != 0.0f; }) -
        written.begin());
    // A buffer of 512 stereo frames is 1024 floats, so the clip may start at float 0, 1024, 2048
    // and so on.
    EXPECT_EQ(first % (2 * 512), 0u) << "only whole silent buffers come first";
    // Room for the clip and one frame of silence after it, which keeps the three reads below in
    // range. It also fails when nothing was heard, since first then equals the size.
    ASSERT_GE(written.size(), first + 2u * 4410u + 2u);
    EXPECT_FLOAT_EQ(written[first], 0.5f);
    // The last frame is number 4409; its second channel lies 8819 floats after the first sample.
    EXPECT_FLOAT_EQ(written[first + 2 * 4409 + 1], 0.5f);
    EXPECT_EQ(written[first + 2 * 4410], 0.0f) << "silence after the clip";
}

TEST_F(SdlDiskAudioTest, WithoutAnOutputDeviceSoundsEndByTheClock) {
    // The disk driver cannot create its file here, so no output device opens.
    setenv("SDL_DISKAUDIOFILE", (folder / "no-such-folder" / "out.raw").c_str(), 1);
    engine::LogCapture logs;
    engine::AudioMixer mixer(44100, 2);
    auto clip = engine::AudioClip::Create("tone", 4410, 1, 44100);  // 100 ms
    const engine::VoiceId voice = mixer.CreateVoice();
    mixer.Play(voice, clip, false, 1.0f, nullptr);
    desktop::SdlAudioOutput output(mixer, 512);
    ASSERT_FALSE(output.open());
    const auto lines = logs.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("Audio is off: no output device") &&
               line.ends_with("sounds play silently, in time");
    })) << "the app says plainly that it has no speakers";
    // Each step is 735 frames at 44100 Hz: five make 3675 of the clip's 4410, and the sixth
    // reaches 4410.
    for (int frame = 0; frame < 5; ++frame) {
        output.Advance(1.0f / 60.0f);
    }
    EXPECT_TRUE(mixer.IsPlaying(voice)) << "83 ms of the 100 ms have passed";
    output.Advance(1.0f / 60.0f);
    EXPECT_FALSE(mixer.IsPlaying(voice)) << "and it ends on time, heard or not";
}

TEST_F(SdlDiskAudioTest, TheCaptureFillsFromTheDeviceInRealTime) {
    std::vector<float> tone(44100);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
    }
    // The temporary stream is closed at the end of this statement, so the whole second of tone is
    // in the file before the microphone opens it.
    std::ofstream(folder / "in.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(tone.data()),
               static_cast<std::streamsize>(tone.size() * sizeof(float)));
    desktop::SdlMicrophone microphone;
    ASSERT_TRUE(microphone.HasPermission());
    auto clip = microphone.Start("", false, 999, 44100);
    ASSERT_TRUE(clip);
    ASSERT_TRUE(WaitFor([&] { return microphone.GetPosition("") >= 4096; }));
    std::vector<float> heard(4096);
    clip->GetData(heard, 0);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        ASSERT_FLOAT_EQ(heard[i], tone[i]) << i;
    }
    const int before = microphone.GetPosition("");
    auto again = microphone.Start("", false, 999, 44100);
    ASSERT_TRUE(again);
    EXPECT_LT(microphone.GetPosition(""), before) << "a restart begins at sample 0";
    microphone.End("");
    EXPECT_FALSE(microphone.IsRecording(""));
}

}  // namespace
