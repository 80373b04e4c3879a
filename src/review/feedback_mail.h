// The feedback mail the rating dialog offers: a mailto: address (RFC 6068) whose subject is
// percent-encoded on one line, refused when the address itself is not a plain mail address.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelko::review {

// "mailto:" + address + "?subject=" + the encoded subject; none for an unusable address.
[[nodiscard]] std::optional<std::string> FeedbackMailAddress(std::string_view address,
                                                             std::string_view subject);

}  // namespace pelko::review
