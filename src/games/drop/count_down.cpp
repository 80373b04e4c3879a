/*
 * Steps through the pictures in Update against the game clock, beginning at StartCountDown and
 * ending with START_PLAYING. Before that event goes out, StopCountDown hides the object and
 * rewinds it, so the same object can count again.
 */
#include "games/drop/count_down.h"

#include "core/event_manager.h"
#include "engine/engine.h"
#include "engine/ui/image.h"

namespace pelko {

void CountDown::Awake() {
    imagenNumber = image = gameObject().GetComponent<engine::ui::Image>();
}

void CountDown::Start() {
    ShowNumber(imagenNumber);
}

void CountDown::ShowNumber(engine::ui::Image* target) const {
    if (target == nullptr || number < 0 || number >= static_cast<int>(sprites.size())) {
        return;
    }
    target->sprite = sprites[static_cast<std::size_t>(number)];
}

void CountDown::StartCountDown() {
    gameObject().SetActive(true);
    if (sprites.empty()) {
        // Nothing to count with: play starts straight away.
        StopCountDown();
        EventManager::Manager().Send(Evento::START_PLAYING);
        return;
    }
    isActive = true;
    nextSprite = time().time() + timeBetweenSprites;
    ShowNumber(imagenNumber);
}

void CountDown::Update() {
    // The picture changes on the first frame strictly after its due time.
    if (!isActive || !(nextSprite < time().time())) {
        return;
    }
    // The last picture has had its full time too: four pictures at 0.9 each last about 3.6
    // seconds.
    if (number >= static_cast<int>(sprites.size()) - 1) {
        StopCountDown();
        EventManager::Manager().Send(Evento::START_PLAYING);
        return;
    }
    // From the previous due time, so uneven frames do not stretch the count.
    nextSprite += timeBetweenSprites;
    ++number;
    ShowNumber(imagenNumber);
}

// Sends no event itself; a caller that wants play to begin sends START_PLAYING.
void CountDown::StopCountDown() {
    gameObject().SetActive(false);
    isActive = false;
    number = 0;
    ShowNumber(image);
}

}  // namespace pelko
