/*
 * Routes each event to the listeners registered for it, through entries in diccionario and the
 * keyOf_ table that turns an event into its entry's position. Listen adds entries and listeners,
 * Send walks one entry's list and then prunes its dead listeners, and the removal methods drop
 * entries. Positions shift whenever an entry is erased, so keyOf_ has to be rebuilt before the
 * next FindKey.
 */
#include "core/event_manager.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/log.h"

namespace pelko {

std::unique_ptr<EventManager>& EventManager::Instance() {
    // Holds a pointer rather than the object itself, so that ResetProcessObjects can empty it and
    // the next Manager() call builds a new one.
    static std::unique_ptr<EventManager> instance;
    return instance;
}

EventManager& EventManager::Manager() {
    auto& instance = Instance();
    if (!instance) {
        instance.reset(new EventManager());
    }
    return *instance;
}

EventManager::EventManager() {
    for (int i = 0; i < kEventoCount; ++i) {
        messageIds_[static_cast<std::size_t>(i)] =
            engine::InternMessageName(EventName(static_cast<Evento>(i)));
    }
    keyOf_.fill(-1);
}

std::string EventManager::EventString(Evento evento) {
    return std::string(EventName(evento));
}

// The result points into diccionario, so it is good only until an entry is added or erased.
EventManager::Key* EventManager::FindKey(Evento ev) {
    const int index = static_cast<int>(ev);
    if (index < 0 || index >= kEventoCount) {
        return nullptr;
    }
    const int slot = keyOf_[static_cast<std::size_t>(index)];
    return slot < 0 ? nullptr : &diccionario[static_cast<std::size_t>(slot)];
}

const EventManager::Key* EventManager::FindKey(Evento ev) const {
    return const_cast<EventManager*>(this)->FindKey(ev);
}

// Rebuilds the whole table by matching message ids. After slot 0 of three entries is erased, the
// events of old slots 1 and 2 map to 0 and 1.
void EventManager::IndexKeys() {
    keyOf_.fill(-1);
    for (std::size_t slot = 0; slot < diccionario.size(); ++slot) {
        for (std::size_t ev = 0; ev < messageIds_.size(); ++ev) {
            if (messageIds_[ev] == diccionario[slot].id) {
                keyOf_[ev] = static_cast<int>(slot);
            }
        }
    }
}

// A list being walked is moved out, which leaves key.list null. The caller must drop the key at
// once, because Listen and Send use its list unchecked.
void EventManager::Retire(Key& key) {
    if (key.list && key.list->walkers > 0) {
        retired_.push_back(std::move(key.list));
    }
}

void EventManager::Listen(engine::Component* componente, Evento ev) {
    const int index = static_cast<int>(ev);
    if (componente == nullptr || index < 0 || index >= kEventoCount) {
        engine::log::Warning("EventManager.Listen without a listener or an event; ignored");
        return;
    }
    if (!componente->handle().IsAlive()) {
        engine::log::Warning("EventManager.Listen for \"" + EventString(ev) +
                             "\" from a component that is not attached yet (listen in Awake, "
                             "not in the constructor); ignored");
        return;
    }
    if (Key* key = FindKey(ev)) {
        auto& listeners = key->list->listeners;
        // A match must also be alive, so a dead entry at the same address does not keep a new
        // component from registering.
        const bool known = std::any_of(listeners.begin(), listeners.end(), [&](const auto& l) {
            return l.handle().Address() == componente && l.IsAlive();
        });
        if (!known) {
            listeners.emplace_back(*componente, key->id);
        }
        return;
    }
    const engine::MessageId id = messageIds_[static_cast<std::size_t>(index)];
    // The list has its own allocation: entries move when diccionario grows, but the pointer a
    // running Send holds stays good.
    auto list = std::make_unique<ListenerList>();
    list->listeners.emplace_back(*componente, id);
    diccionario.push_back(Key{std::string(EventName(ev)), id, std::move(list)});
    IndexKeys();
}

void EventManager::Send(Evento ev, const engine::Payload& data) {
    // While off, events are dropped, not queued for later.
    if (!isOn) {
        return;
    }
    Key* key = FindKey(ev);
    if (key == nullptr) {
        return;
    }
    // A handler may clear the registry while this list is walked: it is then retired, not
    // freed, until the outermost send ends.
    ListenerList* list = key->list.get();
    // walkers protects this one list, while sending_ counts nested sends of all events. If a
    // handler of one event sends another, sending_ is 2 and each list has one walker.
    ++list->walkers;
    ++sending_;
    std::vector<engine::ComponentHandle> dead;
    // Listeners added during this delivery wait for the next send.
    const std::size_t count = list->listeners.size();
    // Indexes below count stay valid because the list can only grow here: pruning waits for
    // walkers to reach 0.
    for (std::size_t i = 0; i < count; ++i) {
        engine::MessageRecipient& listener = list->listeners[i];
        if (!listener.Deliver(data)) {
            dead.push_back(list->listeners[i].handle());
        }
    }
    --list->walkers;
    --sending_;

    for (const engine::ComponentHandle& gone : dead) {
        // Looked up again because handlers may have removed the event or moved the entries,
        // leaving key dangling.
        Key* current = FindKey(ev);
        if (current == nullptr || current->list->walkers > 0) {
            continue;  // cleared meanwhile, or an outer send of the same event will see it
        }
        auto& listeners = current->list->listeners;
        auto it = std::find_if(listeners.begin(), listeners.end(),
                               [&](const auto& l) { return l.handle() == gone; });
        if (it != listeners.end()) {
            listeners.erase(it);
        }
    }
    // Only the outermost send frees retired lists, since an inner one may end while an outer one
    // still walks its list.
    if (sending_ == 0 && !retired_.empty()) {
        retired_.clear();
    }
}

void EventManager::RemoveEvent(Evento ev) {
    Key* key = FindKey(ev);
    if (key == nullptr) {
        return;
    }
    Retire(*key);
    // Subtracting data() turns the pointer back into a slot for erase.
    diccionario.erase(diccionario.begin() + (key - diccionario.data()));
    IndexKeys();
}

void EventManager::RemoveAllEvents() {
    for (Key& key : diccionario) {
        Retire(key);
    }
    diccionario.clear();
    keyOf_.fill(-1);
}

void EventManager::ListEvents() const {
    std::string line = "------------ : ";
    for (const Key& key : diccionario) {
        line += key.name;
        line += " : ";
    }
    line += "------------";
    engine::log::Info(line);
}

std::size_t EventManager::ListenerCount(Evento ev) const {
    const Key* key = FindKey(ev);
    return key == nullptr ? 0 : key->list->listeners.size();
}

}  // namespace pelko
