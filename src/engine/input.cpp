/*
 * Turns a frame's raw pointer and key events into touches with phases and sets of keys. BeginFrame
 * ages the fingers kept from the last frame, applies the events in order, then publishes a copy of
 * each finger in touches_. The getters only read what it left behind, so their answers change once
 * per frame.
 */
#include "engine/input.h"

#include <algorithm>

namespace engine {

Input::Finger* Input::FindFinger(int fingerId) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [fingerId](const Finger& f) { return f.touch.fingerId == fingerId; });
    return it == fingers_.end() ? nullptr : &*it;
}

void Input::BeginFrame(const FrameInput& frame) {
    screenWidth_ = frame.screenWidth;
    screenHeight_ = frame.screenHeight;
    acceleration_ = frame.acceleration;

    // Fingers that ended last frame are gone; the rest start the frame stationary.
    std::erase_if(fingers_, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    // This runs before the events, so previousPosition holds where the finger ended last frame. A
    // tap within one frame shows Began in frame 1, Ended in frame 2, and is erased as frame 3
    // starts.
    for (Finger& finger : fingers_) {
        finger.previousPosition = finger.touch.position;
        finger.beganThisFrame = false;
        if (finger.pendingEnd) {
            finger.touch.phase = *finger.pendingEnd;
            finger.pendingEnd.reset();
        } else {
            finger.touch.phase = TouchPhase::Stationary;
        }
    }

    for (const PointerEvent& event : frame.pointers) {
        Finger* finger = FindFinger(event.fingerId);
        switch (event.action) {
            case PointerAction::Down:
                // A second Down for a finger already known restarts it in its place in the list
                // instead of adding a duplicate id.
                if (finger == nullptr) {
                    finger = &fingers_.emplace_back();
                }
                finger->touch = Touch{event.fingerId,
                                      event.position,
                                      {0.0f, 0.0f},
                                      TouchPhase::Began,
                                      event.emulated};
                finger->previousPosition = event.position;
                finger->beganThisFrame = true;
                finger->pendingEnd.reset();
                break;
            case PointerAction::Move:
                // After a lift in the same frame further moves are ignored. A finger that began
                // this frame follows the move but keeps Began, so the start of a touch is not
                // hidden by Moved.
                if (finger != nullptr && !finger->pendingEnd) {
                    finger->touch.position = event.position;
                    if (!finger->beganThisFrame) {
                        finger->touch.phase = TouchPhase::Moved;
                    }
                }
                break;
            case PointerAction::Up:
            case PointerAction::Cancel: {
                if (finger == nullptr) {
                    break;
                }
                const TouchPhase end =
                    event.action == PointerAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                finger->touch.position = event.position;
                if (finger->beganThisFrame) {
                    finger->pendingEnd = end;
                } else {
                    finger->touch.phase = end;
                }
                break;
            }
        }
    }

    touches_.clear();
    for (Finger& finger : fingers_) {
        // Several moves add up: from x 10 through 14 to 19 gives a delta of 9.
        finger.touch.deltaPosition = finger.touch.position - finger.previousPosition;
        touches_.push_back(finger.touch);
    }

    downThisFrame_.clear();
    upThisFrame_.clear();
    for (const KeyEvent& key : frame.keys) {
        if (key.down) {
            // Only a key not already held counts as newly down, so key repeats do not fire again.
            // A key pressed and released within one frame lands in both the down and up sets.
            if (held_.insert(key.key).second) {
                downThisFrame_.insert(key.key);
            }
        } else if (held_.erase(key.key) > 0) {
            upThisFrame_.insert(key.key);
        }
    }
}

const Touch& Input::GetTouch(int index) const {
    // Static, so the returned reference stays valid after the call.
    static const Touch kNone{};
    if (index < 0 || index >= touchCount()) {
        return kNone;
    }
    return touches_[static_cast<std::size_t>(index)];
}

bool Input::GetKeyDown(std::string_view key) const {
    return downThisFrame_.contains(std::string(key));
}

bool Input::GetKey(std::string_view key) const {
    return held_.contains(std::string(key));
}

bool Input::GetKeyUp(std::string_view key) const {
    return upThisFrame_.contains(std::string(key));
}

}  // namespace engine
