// One song button of the waltz scene: the button, the recording it plays, and whether that
// recording is the one playing.
#pragma once

#include <memory>

namespace engine {
class AudioClip;
}
namespace engine::ui {
class Button;
}

namespace pelko {

struct BotonVals {
    engine::ui::Button* boton = nullptr;
    std::shared_ptr<engine::AudioClip> audioClip;
    bool isOn = false;
};

}  // namespace pelko
