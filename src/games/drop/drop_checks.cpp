/*
 * Guards against empty lists by count alone, so one check serves lists of differing element types.
 * RequireItems acts on a live component and disables it; HasItems has only a template's name and
 * leaves the consequence to its caller.
 */
#include "games/drop/drop_checks.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"

namespace pelko::drop {

bool RequireItems(engine::Component& component, std::size_t count, std::string_view field) {
    if (count > 0) {
        return true;
    }
    engine::log::Error("Drop: " + component.gameObject().name() + " has no " + std::string(field) +
                       "; it is switched off");
    component.SetEnabled(false);
    return false;
}

bool HasItems(std::string_view templateName, std::size_t count, std::string_view field) {
    if (count > 0) {
        return true;
    }
    engine::log::Error("Drop: the template " + std::string(templateName) + " has no " +
                       std::string(field) + "; it is left out");
    return false;
}

}  // namespace pelko::drop
