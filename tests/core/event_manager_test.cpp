/*
 * Drives the event bus with small components that write the calls they receive into one shared
 * list, so that delivery order and payloads can be compared as text. Listen registers a component
 * for an event; Send then works through the component's game object and calls the matching handler
 * on the components it finds there, registered or not. Many tests change the registry or destroy
 * objects before or during a Send, to pin down which listeners that walk still serves and when
 * dead entries leave the count.
 */
#include "core/event_manager.h"

#include <gmock/gmock.h>

#include "engine/engine.h"
#include "support/headless_test.h"

namespace {

using pelko::EventManager;
using pelko::Evento;

// Answers "Dead" with the final score, "Exit" and "AddPoints", and notes every call.
class Listener : public engine::Component {
  public:
    // The names given to Handles must equal the strings the bus sends for the events, or the
    // handler is not found. The list is borrowed from the fixture, not owned.
    explicit Listener(std::vector<std::string>& calls) : calls_(calls) {
        Handles<&Listener::Dead>("Dead");
        Handles<&Listener::Exit>("Exit");
        Handles<&Listener::AddPoints>("AddPoints");
    }
    // Runs inside the delivery of "Exit", after the call has been noted, so a test can change the
    // bus or the objects in the middle of a walk. Empty unless a test sets it.
    std::function<void()> onExit;

  private:
    void Dead(std::int32_t score) { Note("Dead(" + std::to_string(score) + ")"); }
    void Exit() {
        Note("Exit");
        if (onExit) {
            onExit();
        }
    }
    void AddPoints(std::int32_t points) { Note("AddPoints(" + std::to_string(points) + ")"); }
    // The object's name tells listeners on different objects apart, but two listeners on the same
    // object leave identical entries.
    void Note(const std::string& call) { calls_.push_back(gameObject().name() + "." + call); }

    std::vector<std::string>& calls_;
};

// Answers the parameterless "Dead", as a scene controller does.
class Controller : public engine::Component {
  public:
    // Uses the same handler name as Listener but without a parameter, so one object can answer
    // both forms of the same event.
    explicit Controller(std::vector<std::string>& calls) : calls_(calls) {
        Handles<&Controller::Dead>("Dead");
    }

  private:
    void Dead() { calls_.push_back(gameObject().name() + ".Dead()"); }
    std::vector<std::string>& calls_;
};

class EventManagerTest : public testing_support::HeadlessTest {
  protected:
    Listener& AddListener(const std::string& name) {
        return Object(name).AddComponent<Listener>(calls);
    }
    EventManager& bus = EventManager::Manager();
    std::vector<std::string> calls;
};

TEST_F(EventManagerTest, ASecondRegistrationOfTheSameListenerIsIgnored) {
    auto& a = AddListener("a");
    bus.Listen(&a, Evento::EXIT);
    // Without the duplicate check this would put a second entry in the list and "a.Exit" would be
    // noted twice.
    bus.Listen(&a, Evento::EXIT);
    bus.Send(Evento::EXIT);
    EXPECT_THAT(calls, testing::ElementsAre("a.Exit"));
}

TEST_F(EventManagerTest, OneListenerForTwoEventsAndRemovingOneLeavesTheOther) {
    auto& a = AddListener("a");
    bus.Listen(&a, Evento::EXIT);
    // Duplicates are judged per event, so the same pointer is accepted here although it is already
    // registered for EXIT.
    bus.Listen(&a, Evento::ADD_POINTS);
    bus.Send(Evento::EXIT);
    bus.Send(Evento::ADD_POINTS, 5);
    // Empties the list of this one event. The EXIT sent next reaches nobody, while ADD_POINTS with
    // 6 still arrives.
    bus.RemoveEvent(Evento::EXIT);
    bus.Send(Evento::EXIT);
    bus.Send(Evento::ADD_POINTS, 6);
    EXPECT_THAT(calls, testing::ElementsAre("a.Exit", "a.AddPoints(5)", "a.AddPoints(6)"));
}

TEST_F(EventManagerTest, ThePayloadReachesEveryComponentOfTheListenersObject) {
    auto& ui = AddListener("UIcontrol");
    auto& game = Object("Drop_Game");
    // Not registered with the bus, yet it is called because it shares the object with a registered
    // listener. It was added first and so answers first, and as its handler has no parameter the
    // score 1234 is dropped for it.
    game.AddComponent<Controller>(calls);
    auto& registered = game.AddComponent<Listener>(calls);
    bus.Listen(&ui, Evento::DEAD);
    bus.Listen(&registered, Evento::DEAD);
    bus.Send(Evento::DEAD, 1234);
    EXPECT_THAT(calls, testing::ElementsAre("UIcontrol.Dead(1234)", "Drop_Game.Dead()",
                                            "Drop_Game.Dead(1234)"));
}

TEST_F(EventManagerTest, ADestroyedListenerIsSkippedThenPrunedFromThatEventOnly) {
    auto& a = AddListener("a");
    auto& b = AddListener("b");
    for (Evento ev : {Evento::EXIT, Evento::ADD_POINTS}) {
        bus.Listen(&a, ev);
        bus.Listen(&b, ev);
    }
    engine().Destroy(a.gameObject());
    // A frame passes, so the object is long gone when the event is sent. Destruction in the middle
    // of a delivery has its own test.
    driver.Step();
    bus.Send(Evento::EXIT);
    EXPECT_THAT(calls, testing::ElementsAre("b.Exit"));
    // The count includes dead entries until a send walks over them: EXIT drops from 2 to 1 here,
    // while ADD_POINTS keeps both.
    EXPECT_EQ(bus.ListenerCount(Evento::EXIT), 1u);
    EXPECT_EQ(bus.ListenerCount(Evento::ADD_POINTS), 2u) << "pruned only when that event is sent";
}

TEST_F(EventManagerTest, ClearingTheRegistryDuringDeliveryFinishesTheWalk) {
    auto& a = AddListener("a");
    auto& dead = AddListener("dead");
    auto& c = AddListener("c");
    // Empties the registry from within the first call. Because c must still be served, the walk
    // cannot depend on the registry's current list, and pruning the dead entry afterwards must not
    // bring the old list back: the count has to be 0.
    a.onExit = [&] { bus.RemoveAllEvents(); };
    for (auto* listener : {&a, &dead, &c}) {
        bus.Listen(listener, Evento::EXIT);
    }
    engine().Destroy(dead.gameObject());
    driver.Step();
    bus.Send(Evento::EXIT);
    EXPECT_THAT(calls, testing::ElementsAre("a.Exit", "c.Exit"));
    EXPECT_EQ(bus.ListenerCount(Evento::EXIT), 0u);
    calls.clear();
    bus.Send(Evento::EXIT);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, NestedSendsAndListenersAddedDuringDelivery) {
    auto& a = AddListener("a");
    auto& late = AddListener("late");
    a.onExit = [&] {
        // A nested send is delivered completely before the outer one moves on, so "a.AddPoints(1)"
        // directly follows "a.Exit".
        bus.Send(Evento::ADD_POINTS, 1);
        bus.Listen(&late, Evento::EXIT);
    };
    bus.Listen(&a, Evento::EXIT);
    bus.Listen(&a, Evento::ADD_POINTS);
    bus.Send(Evento::EXIT);
    EXPECT_THAT(calls, testing::ElementsAre("a.Exit", "a.AddPoints(1)"))
        << "a listener added during a delivery waits for the next send";
    calls.clear();
    // Left in place, the callback would send ADD_POINTS again and add an entry to the second
    // round.
    a.onExit = nullptr;
    bus.Send(Evento::EXIT);
    EXPECT_THAT(calls, testing::ElementsAre("a.Exit", "late.Exit"));
}

TEST_F(EventManagerTest, OffDropsSendsAndPrunesNothing) {
    auto& a = AddListener("a");
    auto& dead = AddListener("dead");
    bus.Listen(&a, Evento::EXIT);
    bus.Listen(&dead, Evento::EXIT);
    engine().Destroy(dead.gameObject());
    driver.Step();
    // Send does nothing while the bus is off, not even pruning, but Listen keeps working. The
    // count of 3 is therefore a, the destroyed listener and b.
    bus.Off();
    EXPECT_FALSE(bus.IsOn());
    auto& b = AddListener("b");
    bus.Listen(&b, Evento::EXIT);
    bus.Send(Evento::EXIT);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(bus.ListenerCount(Evento::EXIT), 3u);
    // The send made while the bus was off is not replayed: a and b are each called once, by the
    // send that follows.
    bus.On();
    bus.Send(Evento::EXIT);
    EXPECT_THAT(calls, testing::ElementsAre("a.Exit", "b.Exit"));
}

TEST_F(EventManagerTest, DeliveryFollowsTheObjectsComponentsAndActivityAfterListening) {
    auto& game = Object("Drop_Game");
    auto& registered = game.AddComponent<Listener>(calls);
    bus.Listen(&registered, Evento::DEAD);
    bus.Send(Evento::DEAD, 1);
    // Added after Listen was called and still reached by the next send, so components are looked
    // up when the event is sent and not when the listener registers.
    auto& added = game.AddComponent<Controller>(calls);
    bus.Send(Evento::DEAD, 2);
    // No frame passes before the next send, and the destroyed component must already be left out
    // of it.
    engine().Destroy(added);
    bus.Send(Evento::DEAD, 3);
    // Deactivating the object does not stop delivery, so "Drop_Game.Dead(4)" is expected as well.
    game.SetActive(false);
    bus.Send(Evento::DEAD, 4);
    game.SetActive(true);
    bus.Send(Evento::DEAD, 5);
    EXPECT_THAT(
        calls, testing::ElementsAre("Drop_Game.Dead(1)", "Drop_Game.Dead(2)", "Drop_Game.Dead()",
                                    "Drop_Game.Dead(3)", "Drop_Game.Dead(4)", "Drop_Game.Dead(5)"));
}

// Hidden screens still hear the bus: only destruction stops a delivery.
TEST_F(EventManagerTest, InactiveObjectsAndDisabledComponentsStillReceive) {
    auto& hidden = AddListener("hidden");
    hidden.gameObject().SetActive(false);
    auto& parent = Object("parent");
    // The child stays active itself and is inactive only through its parent, which is a different
    // case from the object switched off directly above.
    auto& child = engine().CreateObject("child", &parent).AddComponent<Listener>(calls);
    parent.SetActive(false);
    auto& disabled = AddListener("disabled");
    disabled.SetEnabled(false);
    for (auto* listener : {&hidden, &child, &disabled}) {
        bus.Listen(listener, Evento::DEAD);
    }
    bus.Send(Evento::DEAD, 7);
    // Sent twice, because a listener wrongly dropped during the first delivery would only be
    // missed in the second.
    bus.Send(Evento::DEAD, 8);
    EXPECT_THAT(calls, testing::ElementsAre("hidden.Dead(7)", "child.Dead(7)", "disabled.Dead(7)",
                                            "hidden.Dead(8)", "child.Dead(8)", "disabled.Dead(8)"));
    EXPECT_EQ(bus.ListenerCount(Evento::DEAD), 3u) << "an inactive listener is not pruned";
}

// Two components answer on the first listener's object, and the first one's handler registers
// enough listeners to move the list: the second must still be served, from sound memory.
TEST_F(EventManagerTest, ListenersRegisteredDuringDeliveryByAMultiComponentObject) {
    auto& game = Object("Drop_Game");
    auto& first = game.AddComponent<Listener>(calls);
    std::vector<Listener*> late;
    for (int i = 0; i < 40; ++i) {
        late.push_back(&AddListener("late" + std::to_string(i)));
    }
    auto& last = AddListener("last");
    bus.Listen(&first, Evento::EXIT);
    bus.Listen(&last, Evento::EXIT);
    first.onExit = [&] {
        for (Listener* listener : late) {
            bus.Listen(listener, Evento::EXIT);
        }
    };
    // Never registered, and reached only through the object it shares with first. It answers after
    // first, so by the time of its call the 40 late listeners are already in the list.
    game.AddComponent<Listener>(calls);
    bus.Send(Evento::EXIT);
    EXPECT_THAT(calls, testing::ElementsAre("Drop_Game.Exit", "Drop_Game.Exit", "last.Exit"));
    // The 2 listeners registered up front plus 40 late ones. The second component on Drop_Game is
    // not counted, since it has no registration of its own.
    EXPECT_EQ(bus.ListenerCount(Evento::EXIT), 42u);
    first.onExit = nullptr;
    calls.clear();
    bus.Send(Evento::EXIT);
    // Drop_Game answers twice, once per component, then last once, then the 40 late ones in the
    // order they registered.
    EXPECT_EQ(calls.size(), 2u + 1u + 40u);
    EXPECT_EQ(calls.back(), "late39.Exit");
}

// A handler that destroys listeners further down the list, and a component on its own object,
// while the event is delivered: the destroyed ones are skipped and pruned.
TEST_F(EventManagerTest, ListenersDestroyedDuringDeliveryAreSkippedAndPruned) {
    auto& a = AddListener("a");
    auto& b = AddListener("b");
    auto& c = AddListener("c");
    // Shares c's object without being registered. Destroying it must silence this component alone:
    // c still answers once and keeps its entry, so only b is pruned and the count goes from 4 to
    // 3.
    auto& doomedPart = c.gameObject().AddComponent<Listener>(calls);
    auto& d = AddListener("d");
    a.onExit = [&] {
        engine().Destroy(b.gameObject());
        engine().Destroy(doomedPart);
    };
    for (auto* listener : {&a, &b, &c, &d}) {
        bus.Listen(listener, Evento::EXIT);
    }
    bus.Send(Evento::EXIT);
    EXPECT_THAT(calls, testing::ElementsAre("a.Exit", "c.Exit", "d.Exit"));
    EXPECT_EQ(bus.ListenerCount(Evento::EXIT), 3u);
}

// Removing the event and listening again from inside its delivery: the walk finishes over the
// listeners it started with, and the new list holds only the new registration.
TEST_F(EventManagerTest, RemovingAndRelisteningDuringDelivery) {
    auto& a = AddListener("a");
    auto& b = AddListener("b");
    auto& fresh = AddListener("fresh");
    a.onExit = [&] {
        bus.RemoveEvent(Evento::EXIT);
        bus.Listen(&fresh, Evento::EXIT);
    };
    bus.Listen(&a, Evento::EXIT);
    bus.Listen(&b, Evento::EXIT);
    bus.Send(Evento::EXIT);
    EXPECT_THAT(calls, testing::ElementsAre("a.Exit", "b.Exit"));
    calls.clear();
    // The registration of b went with the removed list, so this send finds fresh alone.
    bus.Send(Evento::EXIT);
    EXPECT_THAT(calls, testing::ElementsAre("fresh.Exit"));
}

TEST_F(EventManagerTest, ANewListenerAtAFreedListenersAddressIsRegistered) {
    // Creating and destroying equal components in turn makes it likely that memory is reused. A
    // duplicate check that went by address alone would then take the new listener for a dead one
    // and ignore it.
    for (int round = 0; round < 20; ++round) {
        auto& listener = AddListener("l" + std::to_string(round));
        bus.Listen(&listener, Evento::EXIT);
        engine().Destroy(listener.gameObject());
        driver.Step();
    }
    auto& last = AddListener("last");
    bus.Listen(&last, Evento::EXIT);
    // Nothing was sent during the rounds, so this send also has to clear whatever dead entries are
    // left, bringing the count to 1.
    bus.Send(Evento::EXIT);
    EXPECT_THAT(calls, testing::ElementsAre("last.Exit"));
    EXPECT_EQ(bus.ListenerCount(Evento::EXIT), 1u);
}

TEST_F(EventManagerTest, EventStringCoversTheTableAndNothingElse) {
    EXPECT_EQ(EventManager::EventString(Evento::ADD_POINTS), "AddPoints");
    EXPECT_EQ(EventManager::EventString(Evento::START_COUNTDOWN), "StartCountDown");
    EXPECT_EQ(EventManager::EventString(Evento::PLAY_JUKEBOX_SONG), "PlayJukeBoxSong");
    EXPECT_EQ(EventManager::EventString(Evento::ANIMATION_MULTIPLE), "AnimationMultiple");
    // NULL_ is a declared value without a handler name; the others lie below or above the table.
    // Each must give an empty string.
    for (int value : {static_cast<int>(Evento::NULL_), -1, pelko::kEventoCount, 1000}) {
        EXPECT_EQ(EventManager::EventString(static_cast<Evento>(value)), "") << value;
    }
    bus.Send(static_cast<Evento>(-1));  // nothing to deliver, nothing to break
}

TEST_F(EventManagerTest, ListEventsWritesOneLineInRegistrationOrder) {
    // With nothing registered the line consists of its two borders only.
    bus.ListEvents();
    auto& a = AddListener("a");
    bus.Listen(&a, Evento::EXIT);
    bus.Listen(&a, Evento::DEAD);
    bus.ListEvents();
    EXPECT_THAT(logs.Lines(), testing::Contains("------------ : ------------"));
    EXPECT_THAT(logs.Lines(), testing::Contains("------------ : Exit : Dead : ------------"));
}

TEST_F(EventManagerTest, AMismatchedPayloadIsReportedNotDelivered) {
    auto& a = AddListener("a");
    bus.Listen(&a, Evento::DEAD);
    // The handler takes an integer, and the type of the payload is compared with that at delivery.
    // A mismatch leaves a log line naming handler and object in place of the call.
    bus.Send(Evento::DEAD, std::string("not a score"));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(
        logs.Contains("Handler \"Dead\" on \"a\" takes int but was sent string; not called"));
}

}  // namespace
