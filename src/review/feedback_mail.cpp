#include "review/feedback_mail.h"

#include <algorithm>
#include <cctype>

namespace pelko::review {
namespace {

// Characters of a mail address kept as they are; anything else (spaces, '?', '&', '%',
// controls, non-ASCII) would change what the mailto: address means, so such an address
// is refused rather than rewritten.
bool PlainAddressCharacter(unsigned char c) {
    return std::isalnum(c) != 0 ||
           std::string_view(".-_+@").find(static_cast<char>(c)) != std::string_view::npos;
}

bool PlainAddress(std::string_view address) {
    if (address.empty() || address.size() > 254) {
        return false;
    }
    const auto at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= address.size() ||
        address.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    return std::all_of(address.begin(), address.end(),
                       [](char c) { return PlainAddressCharacter(static_cast<unsigned char>(c)); });
}

bool Unreserved(unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::optional<std::string> FeedbackMailAddress(std::string_view address, std::string_view subject) {
    if (!PlainAddress(address)) {
        return std::nullopt;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "mailto:" + std::string(address) + "?subject=";
    for (const char ch : subject) {
        auto c = static_cast<unsigned char>(ch);
        // A subject is one line: breaks become spaces, other controls are dropped.
        if (c == '\r' || c == '\n') {
            c = ' ';
        } else if (c < 0x20 || c == 0x7F) {
            continue;
        }
        if (Unreserved(c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0x0F];
        }
    }
    return url;
}

}  // namespace pelko::review
