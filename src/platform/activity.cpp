#include "platform/activity.h"

#include <algorithm>

namespace platform {

bool IsOpenableUrl(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() <= kScheme.size() || url.size() > 2048 || !url.starts_with(kScheme)) {
        return false;
    }
    const bool clean = std::all_of(url.begin(), url.end(), [](unsigned char c) {
        return c > 0x20 && c != 0x7F && c != '"' && c != '\\';
    });
    const char first = url[kScheme.size()];
    return clean && first != '/' && first != '-';
}

}  // namespace platform
