// Messages sent to a game object by handler name, with at most one payload value.
// Names are interned once into small integer ids so that delivery compares integers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using Payload = std::variant<std::monostate, std::int32_t, bool, std::string>;

// An interned handler name. Id 0 is the empty name, which no handler answers.
using MessageId = std::uint32_t;

[[nodiscard]] MessageId InternMessageName(std::string_view name);
[[nodiscard]] std::string_view MessageName(MessageId id);

// "none", "int", "bool" or "string": for log lines about mismatched payloads.
[[nodiscard]] std::string_view PayloadKindName(const Payload& payload);

}  // namespace engine
