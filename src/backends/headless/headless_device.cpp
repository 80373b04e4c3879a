/*
 * Seeds the version and data path from the build's macros.
 */
#include "backends/headless/headless_device.h"

#include "pelko_build_info.h"

namespace headless {

HeadlessDevice::HeadlessDevice() : version(PELKO_VERSION), dataPath(PELKO_DATA_FOLDER) {}

}  // namespace headless
