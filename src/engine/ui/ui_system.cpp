/*
 * Builds one draw order of the active interface objects and uses it both ways: forwards to fill
 * the render list, backwards to find what a touch lands on. The event system turns touches into
 * handler calls, climbing from the object hit to the nearest ancestor that can answer. A press
 * remembers who received it and who scrolls, so the finger's later phases go to those objects
 * wherever it moves. Render items and their clip indices are parallel lists, so code that adds an
 * item must add its clip entry too.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace engine::ui {
namespace {

// Appends a parent before its children, so children draw over it. An inactive object, or one
// waiting to be destroyed, takes its whole subtree out of both drawing and hit tests.
void Walk(GameObject& object, std::vector<GameObject*>& order) {
    if (!object.activeInHierarchy() || object.destroyPending()) {
        return;
    }
    order.push_back(&object);
    for (GameObject* child : object.children()) {
        Walk(*child, order);
    }
}

// Only an image can catch a touch; an object with just text lets it through to whatever lies
// below. The test uses the element's drawn shape, rotation and scale included.
bool Covers(GameObject& object, glm::vec2 point) {
    const auto* image = object.GetComponent<Image>();
    const auto* rect = object.GetComponent<RectTransform>();
    return image != nullptr && rect != nullptr && image->raycastTarget &&
           image->isActiveAndEnabled() && rect->ScreenContains(point);
}

}  // namespace

std::vector<GameObject*> DrawOrder(Engine& engine, std::uint32_t layers) {
    std::vector<Canvas*> canvases;
    for (Scene* scene : {&engine.scenes().persistent(), &engine.scenes().active()}) {
        for (const auto& object : scene->objects()) {
            if (object->parent() == nullptr && object->activeInHierarchy()) {
                // The range check comes before the shift, which is undefined for a negative count
                // or one of 32 and more. Layer 5, for example, tests the bit worth 32. Only root
                // objects are looked at, so a canvas nested in another is drawn at its place in
                // the parent's walk, and its own layer and sorting order play no part.
                if (auto* canvas = object->GetComponent<Canvas>();
                    canvas != nullptr && canvas->layer >= 0 && canvas->layer < 32 &&
                    (layers & (1u << static_cast<unsigned>(canvas->layer))) != 0) {
                    canvases.push_back(canvas);
                }
            }
        }
    }
    // The sort has to be stable: canvases with equal sorting orders keep the order they were
    // collected in, persistent scene first, instead of swapping places unpredictably.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    std::vector<GameObject*> order;
    for (Canvas* canvas : canvases) {
        Walk(canvas->gameObject(), order);
    }
    return order;
}

// The clip of `object`: its nearest masked ancestor's rectangle (-1 when none), kept in
// `clips` by the mask's object so each mask is one clip.
int ClipOf(GameObject* object, RenderList& list, std::vector<GameObject*>& maskObjects) {
    // The search starts at the parent, so a mask's own picture is not clipped by that mask.
    for (GameObject* current = object->parent(); current != nullptr; current = current->parent()) {
        if (current->GetComponent<Mask>() == nullptr) {
            continue;
        }
        auto known = std::find(maskObjects.begin(), maskObjects.end(), current);
        if (known != maskObjects.end()) {
            return static_cast<int>(known - maskObjects.begin());
        }
        const auto* rect = current->GetComponent<RectTransform>();
        if (rect == nullptr) {
            return -1;
        }
        const Rect screen = rect->ScreenRect();
        // Both lists grow together, which is why a mask's position in one is its clip index in the
        // other. They must start out empty together and be passed as a pair.
        maskObjects.push_back(current);
        list.clips.push_back({screen.min, screen.max});
        return static_cast<int>(list.clips.size() - 1);
    }
    return -1;
}

std::vector<GameObject*> DrawOrder(Engine& engine) {
    return DrawOrder(engine, ~0u);
}

RenderList BuildRenderList(Engine& engine, Color clear) {
    RenderList list = BuildCameraRenderList(engine, clear, ~0u);
    // Overlay labels go in last, which puts them above every canvas, and -1 leaves them unclipped.
    for (const DrawItem& item : engine.overlay()) {
        list.items.push_back(item);
        list.itemClips.push_back(-1);
    }
    return list;
}

RenderList BuildCameraRenderList(Engine& engine, Color clear, std::uint32_t layers) {
    RenderList list;
    list.clear = clear;
    std::vector<GameObject*> maskObjects;
    for (GameObject* object : DrawOrder(engine, layers)) {
        const auto* rect = object->GetComponent<RectTransform>();
        if (rect == nullptr) {
            continue;
        }
        const int clip = ClipOf(object, list, maskObjects);
        const std::size_t before = list.items.size();
        const Rect screen = rect->ScreenRect();
        const glm::mat3 transform = rect->ScreenMatrix();
        // The image is added before the text, so an object that has both shows its text on top of
        // its picture.
        if (const auto* image = object->GetComponent<Image>(); image && image->enabled()) {
            QuadItem quad;
            quad.min = screen.min;
            quad.max = screen.max;
            quad.color = image->color;
            quad.runtimeTexture = image->runtimeTexture;
            if (image->sprite) {
                quad.texture = image->sprite->texture;
                quad.uvMin = image->sprite->uvMin;
                quad.uvMax = image->sprite->uvMax;
            }
            quad.fill = image->radialFill ? image->fillAmount() : 1.0f;
            quad.round = image->round;
            quad.transform = transform;
            list.items.emplace_back(std::move(quad));
        }
        if (const auto* text = object->GetComponent<Text>();
            text && text->enabled() && !text->text.empty()) {
            const Canvas* canvas = object->GetComponentInParent<Canvas>();
            // The rectangle is already in pixels but the font size is in canvas units, so it is
            // scaled here: 36 at a scale factor of 1.5 becomes 54.
            const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
            list.items.emplace_back(TextItem{screen.min, screen.max, text->text,
                                             text->fontSize * scale, text->color, text->alignment,
                                             text->verticalAlignment, transform});
        }
        // Gives this object's clip to just the items it added. If the list grew from 3 items to 5,
        // entries 3 and 4 get it and the earlier ones stay as they were; an object that drew
        // nothing changes nothing.
        list.itemClips.resize(list.items.size(), clip);
        (void)before;
    }
    return list;
}

void Label(Engine& engine, glm::vec2 min, glm::vec2 max, std::string text, float pixelSize,
           Color color, TextAlignment alignment) {
    engine.overlay().emplace_back(TextItem{min, max, std::move(text), pixelSize, color, alignment});
}

GameObject* HitTest(Engine& engine, glm::vec2 screenPoint) {
    const std::vector<GameObject*> order = DrawOrder(engine);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (Covers(**it, screenPoint)) {
            return *it;
        }
    }
    return nullptr;
}

// Handlers that are disabled are passed over, so an ancestor can answer in their place. When none
// is found, `owner` is left untouched, and callers should set it beforehand.
PointerHandler* HandlerFor(GameObject* object, GameObject** owner) {
    for (GameObject* current = object; current != nullptr; current = current->parent()) {
        for (const auto& component : current->components()) {
            if (auto* handler = dynamic_cast<PointerHandler*>(component.get());
                handler != nullptr && component->isActiveAndEnabled()) {
                if (owner != nullptr) {
                    *owner = current;
                }
                return handler;
            }
        }
    }
    return nullptr;
}

namespace {

// Every handler on `owner` hears the touch, as each component of an element answers for its own
// part (a button runs its action while a toggle on it flips its picture). A handler may remove
// another, so each is checked before its turn.
template <class Call>
void ForEachHandler(GameObject* owner, Call call) {
    if (owner == nullptr) {
        return;
    }
    // Handles are gathered first and the calls made afterwards, because a handler that adds or
    // removes components would upset a loop still running over the object's component list.
    std::vector<ComponentHandle> handlers;
    for (const auto& component : owner->components()) {
        if (dynamic_cast<PointerHandler*>(component.get()) != nullptr) {
            handlers.push_back(component->handle());
        }
    }
    for (const auto& handle : handlers) {
        Component* component = handle.Get();
        if (component != nullptr && component->isActiveAndEnabled()) {
            call(*dynamic_cast<PointerHandler*>(component));
        }
    }
}

}  // namespace

// An image that catches touches counts even when no handler would answer it.
bool EventSystem::IsPointerOverUi(glm::vec2 screenPoint) const {
    return HitTest(engine(), screenPoint) != nullptr;
}

// Stale presses are dropped first, since the code below uses a press's owner without checking it
// again. Their handlers get neither an exit nor a release.
void EventSystem::Update() {
    // Presses whose element has gone away end quietly.
    std::erase_if(presses_, [](const Press& press) {
        return press.owner == nullptr || press.owner->destroyPending() ||
               !press.owner->activeInHierarchy();
    });
    for (const Touch& touch : input().touches()) {
        if (touch.emulated) {
            continue;  // gesture fingers made up from the mouse press no button
        }
        const PointerEvent event{touch.fingerId, touch.position};
        auto press = std::find_if(presses_.begin(), presses_.end(),
                                  [&](const Press& p) { return p.fingerId == touch.fingerId; });
        switch (touch.phase) {
            case TouchPhase::Began: {
                GameObject* hit = HitTest(engine(), touch.position);
                GameObject* owner = nullptr;
                PointerHandler* handler = HandlerFor(hit, &owner);
                // With no handler there is no press to record, so the finger's later phases are
                // ignored until it touches down again.
                if (handler == nullptr) {
                    break;
                }
                GameObject* dragOwner = owner;
                for (GameObject* current = hit; current != nullptr; current = current->parent()) {
                    GameObject* candidate = nullptr;
                    PointerHandler* found = HandlerFor(current, &candidate);
                    // The lookup climbs by itself, so the handler must sit on `current`. Otherwise
                    // a plain picture inside a scroll view would become the drag owner, differ
                    // from the real owner, and the view would be told of the press twice.
                    if (found != nullptr && candidate == current &&
                        found->TakesDragsFromChildren()) {
                        dragOwner = current;
                        break;
                    }
                }
                presses_.push_back({touch.fingerId, owner, false, dragOwner, touch.position});
                ForEachHandler(owner, [&](PointerHandler& h) { h.OnPointerDown(event); });
                // The scroller needs the press as well: a scroll view notes the finger's x there,
                // and without it the first drag would jump by the distance from an older touch.
                if (dragOwner != owner) {
                    if (PointerHandler* scroller = HandlerFor(dragOwner)) {
                        scroller->OnPointerDown(event);
                    }
                }
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (press == presses_.end()) {
                    break;
                }
                if (touch.phase == TouchPhase::Moved) {
                    // A drag goes to a single handler, the first enabled one at or above the drag
                    // owner, while presses and releases reach each enabled handler on the owner.
                    if (PointerHandler* dragger = HandlerFor(press->dragOwner)) {
                        dragger->OnDrag(event);
                    }
                }
                // A still finger is checked too, since the element may move out from under it. The
                // exit is sent once and lasts: coming back onto the element does not restore the
                // click.
                if (!press->exited) {
                    const auto* rect = press->owner->GetComponent<RectTransform>();
                    // Applies only when another element does the scrolling. From a start at (100,
                    // 100), moving to (106, 108) is 10 pixels and keeps the press; (109, 112) is
                    // 15 and ends it as a click.
                    const bool scrolledAway =
                        press->dragOwner != press->owner &&
                        glm::length(touch.position - press->start) > kDragThreshold;
                    if (scrolledAway ||
                        (rect != nullptr && !rect->ScreenContains(touch.position))) {
                        press->exited = true;
                        ForEachHandler(press->owner,
                                       [&](PointerHandler& h) { h.OnPointerExit(event); });
                    }
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (press != presses_.end()) {
                    // Copied out first because the erase invalidates `press`.
                    GameObject* owner = press->owner;
                    const bool exited = press->exited;
                    presses_.erase(press);
                    if (HandlerFor(owner) != nullptr) {
                        ForEachHandler(owner, [&](PointerHandler& h) { h.OnPointerUp(event); });
                        GameObject* over = nullptr;
                        (void)HandlerFor(HitTest(engine(), touch.position), &over);
                        // A click needs a real lift, not a cancel, from a finger that never left,
                        // with the same owner still on top at that point. The release above is
                        // sent in either case.
                        if (touch.phase == TouchPhase::Ended && !exited && over == owner) {
                            ForEachHandler(owner,
                                           [&](PointerHandler& h) { h.OnPointerClick(event); });
                        }
                    }
                }
                break;
        }
    }
}

}  // namespace engine::ui
