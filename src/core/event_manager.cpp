#include "core/event_manager.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace pelko {

std::unique_ptr<EventManager>& EventManager::Instance() {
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
    messageIds_.reserve(kEventoCount);
    for (int i = 0; i < kEventoCount; ++i) {
        messageIds_.push_back(engine::InternMessageName(EventName(static_cast<Evento>(i))));
    }
}

std::string EventManager::EventString(Evento evento) { return std::string(EventName(evento)); }

EventManager::Key* EventManager::FindKey(engine::MessageId id) {
    auto it = std::find_if(diccionario.begin(), diccionario.end(),
                           [id](const Key& key) { return key.id == id; });
    return it == diccionario.end() ? nullptr : &*it;
}

const EventManager::Key* EventManager::FindKey(engine::MessageId id) const {
    return const_cast<EventManager*>(this)->FindKey(id);
}

void EventManager::Listen(engine::Component* componente, Evento ev) {
    if (componente == nullptr) {
        engine::log::Warning("EventManager.Listen without a listener for \"" + EventString(ev) +
                             "\" ignored");
        return;
    }
    const std::string_view name = EventName(ev);
    const engine::MessageId id = engine::InternMessageName(name);
    if (Key* key = FindKey(id)) {
        auto& listeners = key->list->listeners;
        const bool known = std::any_of(listeners.begin(), listeners.end(), [&](const auto& l) {
            return l.Address() == componente && l.IsAlive();
        });
        if (!known) {
            listeners.push_back(componente->handle());
        }
        return;
    }
    auto list = std::make_shared<ListenerList>();
    list->listeners.push_back(componente->handle());
    diccionario.push_back(Key{std::string(name), id, std::move(list)});
}

void EventManager::Send(Evento ev, const engine::Payload& data) {
    const int index = static_cast<int>(ev);
    if (!isOn || index < 0 || index >= kEventoCount) {
        return;
    }
    const engine::MessageId id = messageIds_[static_cast<std::size_t>(index)];
    Key* key = FindKey(id);
    if (key == nullptr) {
        return;
    }
    // Hold the list: a handler may clear the registry while it is being walked.
    const std::shared_ptr<ListenerList> list = key->list;
    ++list->walkers;
    std::vector<engine::ComponentHandle> dead;
    // Listeners added during this delivery wait for the next send.
    const std::size_t count = list->listeners.size();
    for (std::size_t i = 0; i < count; ++i) {
        engine::Component* listener = list->listeners[i].Get();
        if (listener == nullptr) {
            dead.push_back(list->listeners[i]);
            continue;
        }
        listener->gameObject().SendMessage(id, data);
    }
    --list->walkers;

    for (const engine::ComponentHandle& gone : dead) {
        Key* current = FindKey(id);
        if (current == nullptr || current->list->walkers > 0) {
            continue;  // cleared meanwhile, or an outer send of the same event will see it
        }
        auto& listeners = current->list->listeners;
        auto it = std::find(listeners.begin(), listeners.end(), gone);
        if (it != listeners.end()) {
            listeners.erase(it);
        }
    }
}

void EventManager::RemoveEvent(Evento ev) {
    const engine::MessageId id = engine::InternMessageName(EventName(ev));
    std::erase_if(diccionario, [id](const Key& key) { return key.id == id; });
}

void EventManager::RemoveAllEvents() { diccionario.clear(); }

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
    const Key* key = FindKey(engine::InternMessageName(EventName(ev)));
    return key == nullptr ? 0 : key->list->listeners.size();
}

}  // namespace pelko
