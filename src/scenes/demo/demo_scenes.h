// Registers the demonstration scenes "DemoStart" and "DemoPlayroom".
#pragma once

namespace engine {
class SceneManager;
}

namespace pelko::demo {

inline constexpr const char* kDemoStartScene = "DemoStart";

void RegisterDemoScenes(engine::SceneManager& scenes);

}  // namespace pelko::demo
