// Lists a component cannot work without (pictures, sounds, templates), checked when its scene
// is built: an empty one is logged and the component switched off.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {
class Component;
}

namespace pelko::drop {

// False, with a log line naming the object and the field, when `count` is 0; the component
// is then disabled.
bool RequireItems(engine::Component& component, std::size_t count, std::string_view field);
// The same for a template's list: false, with a log line, when `count` is 0; the caller then
// leaves the template out.
bool HasItems(std::string_view templateName, std::size_t count, std::string_view field);

}  // namespace pelko::drop
