// The app-wide publish/subscribe bus. A component listens for an event; sending the event
// calls the handler named after it on every component of each listener's object, with the
// optional payload, whether the object is active or not. Listeners whose objects were destroyed
// (or will be at the end of the frame) are skipped, then pruned after the send. Main loop only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/evento.h"
#include "engine/message.h"
#include "engine/message_recipient.h"

namespace engine {
class Component;
}

namespace pelko {

class EventManager {
  public:
    static EventManager& Manager();

    void Listen(engine::Component* componente, Evento ev);
    void Send(Evento evento) { Send(evento, engine::Payload{}); }
    void Send(Evento ev, const engine::Payload& data);
    void RemoveEvent(Evento ev);
    void RemoveAllEvents();

    void Off() { isOn = false; }
    void On() { isOn = true; }
    [[nodiscard]] bool IsOn() const { return isOn; }

    // One log line naming every registered handler, in registration order.
    void ListEvents() const;
    [[nodiscard]] static std::string EventString(Evento evento);

    // Listeners currently registered under `ev`, dead ones included until pruned.
    [[nodiscard]] std::size_t ListenerCount(Evento ev) const;

  private:
    friend void ResetProcessObjects();

    struct ListenerList {
        // Listeners added during a delivery may move the vector: a recipient touches nothing
        // of itself once its handlers run, and the walk indexes afresh for each listener.
        std::vector<engine::MessageRecipient> listeners;
        int walkers = 0;  // sends walking this list; pruning waits until none are
    };
    struct Key {
        std::string name;
        engine::MessageId id = 0;
        std::unique_ptr<ListenerList> list;
    };

    EventManager();
    [[nodiscard]] Key* FindKey(Evento ev);
    [[nodiscard]] const Key* FindKey(Evento ev) const;
    void IndexKeys();
    void Retire(Key& key);

    static std::unique_ptr<EventManager>& Instance();

    bool isOn = true;
    std::vector<Key> diccionario;            // registration order, as ListEvents reports it
    std::array<int, kEventoCount> keyOf_{};  // index into diccionario per event, or -1
    std::array<engine::MessageId, kEventoCount> messageIds_{};
    // Lists removed from the registry while a send still walks them.
    std::vector<std::unique_ptr<ListenerList>> retired_;
    int sending_ = 0;
};

}  // namespace pelko
