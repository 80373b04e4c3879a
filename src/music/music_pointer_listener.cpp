/*
 * Sends the key number as it stands when the finger lands; the listener checks its range.
 */
#include "music/music_pointer_listener.h"

#include "core/event_manager.h"

namespace pelko::PelkoMusic {

void MusicPointerListener::OnPointerDown(const engine::ui::PointerEvent&) {
    EventManager::Manager().Send(Evento::PLAY_PIANO_KEY,
                                 engine::Payload{static_cast<std::int32_t>(key)});
}

}  // namespace pelko::PelkoMusic
