// Where the system finds the platform: the backend installs its implementations at start-up
// (tests install headless ones), and the system's process-wide objects reach them here.
#pragma once

namespace engine {
class MainLoopQueue;
}

namespace platform {

class Activity;
class AdSdk;
class AnalyticsSdk;
class Cameras;
class Capture;
class Device;
class Gallery;
class HttpClient;
class Microphone;
class PictureDecoder;
class PreferenceStore;
class ReviewPrompt;
class ShareSheet;
class Timers;

struct Services {
    PreferenceStore* prefs = nullptr;
    Device* device = nullptr;
    AnalyticsSdk* analytics = nullptr;
    HttpClient* http = nullptr;
    Microphone* microphone = nullptr;
    ReviewPrompt* review = nullptr;
    AdSdk* ads = nullptr;
    Activity* activity = nullptr;
    Timers* timers = nullptr;
    Cameras* cameras = nullptr;
    Capture* capture = nullptr;
    Gallery* gallery = nullptr;
    ShareSheet* share = nullptr;
    PictureDecoder* pictures = nullptr;
};

// Replaces the installed services; the pointers are borrowed and must outlive their use.
void Install(const Services& services);
[[nodiscard]] const Services& Installed();

// The installed service. Calling one that was never installed is a programming error: it
// asserts in debug builds and otherwise logs once and answers with a neutral stand-in.
[[nodiscard]] PreferenceStore& Prefs();
[[nodiscard]] Device& DeviceInfo();
[[nodiscard]] AnalyticsSdk& Analytics();
[[nodiscard]] HttpClient& Http();
[[nodiscard]] Microphone& Mic();
[[nodiscard]] ReviewPrompt& Review();
[[nodiscard]] AdSdk& Ads();
[[nodiscard]] Activity& CurrentActivity();
[[nodiscard]] Timers& Timer();
[[nodiscard]] Cameras& CameraDevices();
[[nodiscard]] Capture& Captures();
[[nodiscard]] Gallery& PhotoGallery();
[[nodiscard]] ShareSheet& Share();
[[nodiscard]] PictureDecoder& Pictures();

// The main loop of the running engine, for work that other threads hand over; the backend that
// drives the engine installs it, and nullptr while none runs. Installing returns the previous.
engine::MainLoopQueue* InstallMainLoop(engine::MainLoopQueue* queue);
[[nodiscard]] engine::MainLoopQueue* MainLoop();

}  // namespace platform
