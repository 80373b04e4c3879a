// Where the system finds the platform: the backend installs its implementations at start-up
// (tests install headless ones), and the system's process-wide objects reach them here.
#pragma once

namespace platform {

class AnalyticsSdk;
class Device;
class HttpClient;
class Microphone;
class PreferenceStore;
class ReviewPrompt;

struct Services {
    PreferenceStore* prefs = nullptr;
    Device* device = nullptr;
    AnalyticsSdk* analytics = nullptr;
    HttpClient* http = nullptr;
    Microphone* microphone = nullptr;
    ReviewPrompt* review = nullptr;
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

}  // namespace platform
