/*
 * Three independent checks decide from the text alone whether a web address, a package name or a
 * mail address has an accepted form. They keep no state, look nothing up and leave the string
 * unchanged, so a pass says nothing about whether the target exists.
 */
#include "platform/activity.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace platform {

bool IsOpenableUrl(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    // Refusing the bare scheme also guarantees that there is a character to read at
    // url[kScheme.size()] below.
    if (url.size() <= kScheme.size() || url.size() > 2048 || !url.starts_with(kScheme)) {
        return false;
    }
    // Taken as unsigned, bytes above 0x7F compare greater than a space and pass; as signed values
    // they could be negative and fail.
    const bool clean = std::all_of(url.begin(), url.end(), [](unsigned char c) {
        return c > 0x20 && c != 0x7F && c != '"' && c != '\\';
    });
    const char first = url[kScheme.size()];
    return clean && first != '/' && first != '-';
}

bool IsValidPackageName(const std::string& packageName) {
    constexpr std::size_t kMaxLength = 150;
    if (packageName.empty() || packageName.size() > kMaxLength) {
        return false;
    }
    int segments = 0;
    bool segmentStart = true;
    for (const char c : packageName) {
        if (c == '.') {
            if (segmentStart) {
                return false;  // an empty segment: a leading dot or two dots in a row
            }
            segmentStart = true;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (segmentStart) {
            if (!letter) {
                return false;
            }
            segmentStart = false;
            ++segments;
        } else if (!letter && !(c >= '0' && c <= '9') && c != '_') {
            return false;
        }
    }
    // A trailing dot leaves segmentStart set, so "com." fails; "game" fails with one segment and
    // "com.game" passes with two.
    return !segmentStart && segments >= 2;
}

bool IsOpenableMailto(const std::string& url) {
    constexpr std::string_view kScheme = "mailto:";
    if (url.size() <= kScheme.size() || url.size() > 2048 || !url.starts_with(kScheme)) {
        return false;
    }
    const std::string_view rest = std::string_view(url).substr(kScheme.size());
    const auto query = rest.find('?');
    // Without a question mark, query is npos and the whole rest is the address.
    const std::string_view address = rest.substr(0, query);
    const auto at = address.find('@');
    // Exactly one @ with text on both sides: "a@b" passes, while "@b", "a@" and "a@b@c" do not.
    const bool plainAddress =
        at != std::string_view::npos && at > 0 && at + 1 < address.size() &&
        address.find('@', at + 1) == std::string_view::npos &&
        std::all_of(address.begin(), address.end(), [](unsigned char c) {
            return std::isalnum(c) != 0 || c == '.' || c == '-' || c == '_' || c == '+' || c == '@';
        });
    if (!plainAddress) {
        return false;
    }
    if (query == std::string_view::npos) {
        return true;
    }
    // Since & is not among the accepted characters, no second field can follow the subject. An
    // empty subject passes.
    constexpr std::string_view kSubject = "?subject=";
    const std::string_view tail = rest.substr(query);
    return tail.starts_with(kSubject) &&
           std::all_of(tail.begin() + static_cast<std::ptrdiff_t>(kSubject.size()), tail.end(),
                       [](unsigned char c) {
                           return std::isalnum(c) != 0 || c == '%' || c == '.' || c == '-' ||
                                  c == '_' || c == '~';
                       });
}

}  // namespace platform
