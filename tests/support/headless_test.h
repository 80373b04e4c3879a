// The fixture of logic tests: a fresh set of process-wide objects, the headless platform
// installed, a log capture, and a driver that steps the engine frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless_driver.h"
#include "backends/headless/headless_services.h"
#include "core/process_objects.h"
#include "engine/log.h"

namespace testing_support {

class HeadlessTest : public ::testing::Test {
  protected:
    HeadlessTest() {
        engine::log::SetConsoleEnabled(false);
        pelko::ResetProcessObjects();
    }
    ~HeadlessTest() override { pelko::ResetProcessObjects(); }

    engine::Engine& engine() { return driver.engine(); }
    // A new object in the active scene.
    engine::GameObject& Object(std::string name = "object") {
        return engine().CreateObject(std::move(name));
    }

    headless::HeadlessServices services;
    engine::LogCapture logs;
    // Lifecycle notes of test components; declared before the driver so it outlives the
    // objects that still write to it while the engine shuts down.
    std::vector<std::string> journal;
    headless::HeadlessDriver driver;
};

}  // namespace testing_support
