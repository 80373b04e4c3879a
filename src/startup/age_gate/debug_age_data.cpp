/*
 * Logs the answer it is given as "True" or "False" and changes nothing else.
 */
#include "startup/age_gate/debug_age_data.h"

#include <string>

#include "engine/log.h"

namespace pelko::AgeGate {

void DebugAgeData::AgeGateReciver(bool v) {
    engine::log::Info(std::string("Age Gate result: ") + (v ? "True" : "False"));
}

}  // namespace pelko::AgeGate
