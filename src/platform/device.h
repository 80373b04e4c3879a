// Facts about the device the app runs on.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class SystemLanguage {
    Unknown,
    English,
    Spanish,
    Catalan,
    French,
    German,
    Italian,
    Portuguese
};

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, Headless };

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Device {
  public:
    virtual ~Device() = default;

    [[nodiscard]] virtual SystemLanguage systemLanguage() const = 0;
    [[nodiscard]] virtual LocalDateTime LocalNow() const = 0;
    // Dotted version such as "2.1.3".
    [[nodiscard]] virtual std::string appVersion() const = 0;
    [[nodiscard]] virtual std::string productName() const = 0;
    // The Android API level; platforms without one report 0.
    [[nodiscard]] virtual int apiLevel() const = 0;
    [[nodiscard]] virtual RuntimePlatform platform() const = 0;
    // The read-only data folder shipped with the app.
    [[nodiscard]] virtual std::string streamingDataPath() const = 0;
    // The per-user folder the app may write to.
    [[nodiscard]] virtual std::string persistentDataPath() const = 0;
    // The full height of the main display in pixels, as the system counts it: more than the
    // app's drawing area when the system keeps part of the display (a navigation bar). 0, the
    // neutral answer, reserves nothing.
    [[nodiscard]] virtual int displaySystemHeight() const { return 0; }
    // Dots per inch of the app's screen pixels; 160 is the density-independent baseline.
    [[nodiscard]] virtual float dpi() const { return 160.0f; }
};

[[nodiscard]] const char* SystemLanguageName(SystemLanguage language);
// From a POSIX locale name such as "es_ES.UTF-8" or "ca"; Unknown for anything else.
[[nodiscard]] SystemLanguage SystemLanguageFromLocale(std::string_view locale);

}  // namespace platform
