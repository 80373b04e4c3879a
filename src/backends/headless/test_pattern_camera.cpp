/*
 * Serves cameras whose frames are computed from a clock instead of filmed. Opening a device checks
 * that it is known, willing and not already open, then marks it in a map of open names that the
 * new source shares. The source clears that mark when it is destroyed, so stopping it does not
 * free the device for another open. No thread produces frames: a source works out the current
 * frame number, and paints its pixels, at the moment it is asked.
 */
#include "backends/headless/test_pattern_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace headless {

constexpr double kFramesPerSecond = 30.0;

class TestPatternCameras::Source final : public platform::CameraSource {
  public:
    // The map is held by shared pointer, so clearing the mark in the destructor still works when
    // the source outlives the cameras object.
    Source(std::string name, int width, int height, std::function<double()> clock,
           std::shared_ptr<std::map<std::string, bool>> open)
        : name_(std::move(name)),
          width_(width),
          height_(height),
          clock_(std::move(clock)),
          open_(std::move(open)) {}
    ~Source() override { (*open_)[name_] = false; }

    void Play() override { playing_ = true; }
    void Pause() override { playing_ = false; }
    // Same effect as a pause: the device stays marked as open until the source is destroyed.
    void Stop() override { playing_ = false; }
    bool isPlaying() const override { return playing_; }
    int width() const override { return width_; }
    int height() const override { return height_; }

    bool LatestFrame(platform::CameraFrame& frame) override {
        // At 0.5 seconds the number is floor(15) + 1 = 16. The added one makes the first frame 1,
        // which leaves 0 to mean that nothing has been shown yet.
        if (playing_) {
            // Frame numbers follow the clock; a source that was paused shows its last one.
            shown_ = static_cast<std::uint64_t>(std::floor(clock_() * kFramesPerSecond)) + 1;
        }
        // The caller's own sequence number tells which frame it already has, so asking twice
        // within one thirtieth of a second fills the frame once.
        if (shown_ == 0 || shown_ <= frame.sequence) {
            return false;
        }
        frame.width = width_;
        frame.height = height_;
        frame.rgb.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
        std::uint8_t* out = frame.rgb.data();
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x, out += 3) {
                PatternPixel(x, y, width_, height_, shown_, out);
            }
        }
        frame.sequence = shown_;
        return true;
    }

  private:
    std::string name_;
    int width_;
    int height_;
    std::function<double()> clock_;
    std::shared_ptr<std::map<std::string, bool>> open_;
    bool playing_ = false;
    std::uint64_t shown_ = 0;
};

TestPatternCameras::TestPatternCameras(std::vector<Device> devices, std::function<double()> clock)
    : devices_(std::move(devices)), clock_(std::move(clock)) {}

std::vector<TestPatternCameras::Device> TestPatternCameras::BackAndFront() {
    return {Device{{"Test pattern (back)", false}}, Device{{"Test pattern (front)", true}}};
}

std::vector<platform::CameraDevice> TestPatternCameras::devices() {
    std::vector<platform::CameraDevice> list;
    for (const auto& device : devices_) {
        list.push_back(device.info);
    }
    return list;
}

// The pointer leads into the list itself, so a test can change a device's size or refusal before
// the next open. Null when no device has the name.
TestPatternCameras::Device* TestPatternCameras::Find(const std::string& name) {
    auto it = std::find_if(devices_.begin(), devices_.end(),
                           [&](const Device& device) { return device.info.name == name; });
    return it == devices_.end() ? nullptr : &*it;
}

bool TestPatternCameras::isOpen(const std::string& name) const {
    auto it = open_->find(name);
    return it != open_->end() && it->second;
}

int TestPatternCameras::opens(const std::string& name) const {
    auto it = opens_.find(name);
    return it == opens_.end() ? 0 : it->second;
}

std::unique_ptr<platform::CameraSource> TestPatternCameras::Open(const std::string& name, int, int,
                                                                 int) {
    Device* device = Find(name);
    if (device == nullptr) {
        engine::log::Warning("Camera \"" + name + "\" is not connected");
        return nullptr;
    }
    if (device->failToOpen || isOpen(name)) {
        engine::log::Warning("Camera \"" + name + "\" is busy and cannot be opened");
        return nullptr;
    }
    (*open_)[name] = true;
    ++opens_[name];
    // The requested size and rate are ignored; frames have the device's own size.
    return std::make_unique<Source>(name, device->width, device->height, clock_, open_);
}

void TestPatternCameras::PatternPixel(int x, int y, int width, int height, std::uint64_t frameIndex,
                                      std::uint8_t rgb[3]) {
    // A white square in the top-left corner, an eighth of the height across.
    const int marker = std::max(1, height / 8);
    if (x < marker && y < marker) {
        rgb[0] = rgb[1] = rgb[2] = 255;
        return;
    }
    // A dark bar that sweeps across once every two seconds.
    const int bar = static_cast<int>((frameIndex % 60) * static_cast<std::uint64_t>(width) / 60);
    if (x >= bar && x < bar + std::max(1, width / 40)) {
        rgb[0] = rgb[1] = rgb[2] = 20;
        return;
    }
    // Red grows to the right, green towards the bottom, blue is fixed: no two quarters alike.
    rgb[0] = static_cast<std::uint8_t>(40 + 200 * x / std::max(1, width - 1));
    // Each ramp runs from 40 to 240, apart from the marker's 255 and the bar's 20. The lower bound
    // of 1 avoids dividing by zero in a picture one pixel high.
    rgb[1] = static_cast<std::uint8_t>(40 + 200 * y / std::max(1, height - 1));
    rgb[2] = 110;
}

}  // namespace headless
