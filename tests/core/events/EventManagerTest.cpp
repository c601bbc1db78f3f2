#include "core/events/EventManager.h"

#include "core/events/EventBusError.h"
#include "core/events/EventDispatcher.h"
#include "core/events/Listener.h"
#include "support/LogCatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using game::EventBusError;
using game::EventKind;
using game::EventManager;
using game::Listener;
using testing_support::LogCatcher;

namespace {

constexpr const char* Event = "On_Test_Event";

// A listener object that writes every call into a shared journal as "name:what".
struct Recorder {
    Recorder(std::string n, std::vector<std::string>& j) : name(std::move(n)), journal(&j) {}

    void OnNone() { Note("none"); }
    void OnOther() { Note("other"); }
    void OnBool(bool value) { Note(value ? "true" : "false"); }
    void OnFloat(float value) { Note(std::to_string(value)); }
    void OnInt(int value) { Note(std::to_string(value)); }
    void OnString(const std::string& value) { Note(value); }
    void OnMap(const std::string& map, int index, bool locked) {
        Note(map + "," + std::to_string(index) + "," + (locked ? "locked" : "open"));
    }
    void OnBoolString(bool, std::string) { Note("pair"); }
    void Fail() {
        Note("fail");
        throw std::runtime_error("listener " + name + " broke");
    }
    void FailOddly() {
        Note("fail");
        throw 42;
    }
    void Note(const std::string& what) { journal->push_back(name + ":" + what); }

    std::string name;
    std::vector<std::string>* journal;
};

struct Payload {
    int value = 0;
};

void FreeHandler() {}
void OtherFreeHandler() {}

class EventManagerTest : public ::testing::Test {
protected:
    EventManager bus;
    std::vector<std::string> journal;
    Recorder a{"a", journal};
    Recorder b{"b", journal};
    Recorder c{"c", journal};
};

} // namespace

TEST_F(EventManagerTest, TriggeringANameNobodyRegisteredDoesNothing) {
    LogCatcher log;
    EXPECT_NO_THROW(bus.TriggerEvent(Event));
    EXPECT_NO_THROW(bus.TriggerEvent(Event, 1));
    EXPECT_NO_THROW(bus.TriggerEvent(Event, std::string("map"), 2, true));
    EXPECT_FALSE(bus.IsContainsEvent(Event));
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(EventManagerTest, ListenersRunInRegistrationOrderWithTheArguments) {
    bus.AddEventListener(Event, &a, &Recorder::OnMap);
    bus.AddEventListener(Event, &b, &Recorder::OnMap);
    bus.TriggerEvent(Event, std::string("ChooseMapBtn2"), 3, false);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:ChooseMapBtn2,3,open", "b:ChooseMapBtn2,3,open"}));
}

TEST_F(EventManagerTest, EventNamesAreCaseSensitive) {
    bus.AddEventListener(Event, &a, &Recorder::OnNone);
    bus.TriggerEvent("on_test_event");
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(bus.IsContainsEvent("on_test_event"));
}

TEST_F(EventManagerTest, AddingAnotherKindRaisesAndKeepsTheFirstListener) {
    LogCatcher log;
    bus.AddEventListener(Event, &a, &Recorder::OnBool);
    const std::string expected = "trying to add incorrect eventCode Is On_Test_Event  need Listener eventCode Is "
                                 "(bool) , given listener eventCode Is (float).";
    try {
        bus.AddEventListener(Event, &b, &Recorder::OnFloat);
        FAIL() << "adding a float listener to a bool event must raise";
    } catch (const EventBusError& error) {
        EXPECT_EQ(error.what(), expected);
    }
    EXPECT_EQ(log.errors(), std::vector<std::string>{expected});
    ASSERT_EQ(bus.EventDict().at(Event).size(), 1u);

    bus.TriggerEvent(Event, true);
    EXPECT_EQ(journal, std::vector<std::string>{"a:true"});
}

TEST_F(EventManagerTest, RemovingWithAnotherKindRaisesAndKeepsTheList) {
    LogCatcher log;
    bus.AddEventListener(Event, &a, &Recorder::OnMap);
    const std::string expected = "trying to remove incorrect eventCode Is On_Test_Event  need Listener eventCode Is "
                                 "(string, int, bool) , given listener eventCode Is ().";
    try {
        bus.RemoveEventListener(Event, &a, &Recorder::OnNone);
        FAIL() << "removing a listener of another kind must raise";
    } catch (const EventBusError& error) {
        EXPECT_EQ(error.what(), expected);
    }
    EXPECT_EQ(log.errors(), std::vector<std::string>{expected});
    EXPECT_EQ(bus.EventDict().at(Event).size(), 1u);
}

TEST_F(EventManagerTest, AnEmptiedEntryStaysAndIgnoresTriggersOfAnyKind) {
    LogCatcher log;
    bus.AddEventListener(Event, &a, &Recorder::OnBool);
    bus.RemoveEventListener(Event, &a, &Recorder::OnBool);

    EXPECT_TRUE(bus.IsContainsEvent(Event));
    EXPECT_TRUE(bus.EventDict().at(Event).empty());
    EXPECT_NO_THROW(bus.TriggerEvent(Event));
    EXPECT_NO_THROW(bus.TriggerEvent(Event, true));
    EXPECT_NO_THROW(bus.TriggerEvent(Event, 1.5f, 2));
    EXPECT_NO_THROW(bus.TriggerEvent(Event, std::string("map"), 2, true));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.errors().empty());

    // An empty list takes a listener of any kind again.
    EXPECT_NO_THROW(bus.AddEventListener(Event, &a, &Recorder::OnFloat));
}

TEST_F(EventManagerTest, RemovingAListenerThatWasNeverAddedChangesNothing) {
    bus.AddEventListener(Event, &a, &Recorder::OnNone);
    bus.AddEventListener(Event, &b, &Recorder::OnNone);

    bus.RemoveEventListener(Event, &c, &Recorder::OnNone);  // another owner
    bus.RemoveEventListener(Event, &a, &Recorder::OnOther); // another handler
    bus.RemoveEventListener("On_Unknown", &a, &Recorder::OnNone);

    EXPECT_FALSE(bus.IsContainsEvent("On_Unknown"));
    bus.TriggerEvent(Event);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:none", "b:none"}));
}

TEST_F(EventManagerTest, ATwiceRegisteredListenerIsCalledTwiceUntilOneRemoval) {
    bus.AddEventListener(Event, &a, &Recorder::OnInt);
    bus.AddEventListener(Event, &a, &Recorder::OnInt);
    bus.TriggerEvent(Event, 7);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:7", "a:7"}));

    journal.clear();
    bus.RemoveEventListener(Event, &a, &Recorder::OnInt);
    bus.TriggerEvent(Event, 8);
    EXPECT_EQ(journal, std::vector<std::string>{"a:8"});
}

TEST_F(EventManagerTest, RemovalTakesTheLastRegistration) {
    bus.AddEventListener(Event, &a, &Recorder::OnNone);
    bus.AddEventListener(Event, &b, &Recorder::OnNone);
    bus.AddEventListener(Event, &a, &Recorder::OnNone);
    bus.RemoveEventListener(Event, &a, &Recorder::OnNone);
    bus.TriggerEvent(Event);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:none", "b:none"}));
}

TEST_F(EventManagerTest, ChangesMadeDuringATriggerCountFromTheNextTrigger) {
    // a removes itself and b, and adds c; this trigger still calls a and b, not c.
    const Listener selfRemover(&a, "remover", [this] {
        a.Note("none");
        bus.RemoveEventListener(Event, Listener(&a, "remover", [] {}));
        bus.RemoveEventListener(Event, &b, &Recorder::OnNone);
        bus.AddEventListener(Event, &c, &Recorder::OnNone);
    });
    bus.AddEventListener(Event, selfRemover);
    bus.AddEventListener(Event, &b, &Recorder::OnNone);

    bus.TriggerEvent(Event);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:none", "b:none"}));

    journal.clear();
    bus.TriggerEvent(Event);
    EXPECT_EQ(journal, std::vector<std::string>{"c:none"});
}

TEST_F(EventManagerTest, ClearingDuringATriggerFinishesThatTrigger) {
    bus.AddEventListener(Event, Listener(&a, "clear", [this] { bus.Clear(); }));
    bus.AddEventListener(Event, &b, &Recorder::OnNone);
    bus.TriggerEvent(Event);
    EXPECT_EQ(journal, std::vector<std::string>{"b:none"});
    EXPECT_FALSE(bus.IsContainsEvent(Event));
}

TEST_F(EventManagerTest, AFailingListenerIsLoggedAndTheOthersStillRun) {
    LogCatcher log;
    bus.AddEventListener(Event, &a, &Recorder::OnNone);
    bus.AddEventListener(Event, &b, &Recorder::Fail);
    bus.AddEventListener(Event, &c, &Recorder::FailOddly);
    bus.AddEventListener(Event, &a, &Recorder::OnOther);

    EXPECT_NO_THROW(bus.TriggerEvent(Event));
    EXPECT_EQ(journal, (std::vector<std::string>{"a:none", "b:fail", "c:fail", "a:other"}));
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"listener b broke",
                                                      "a listener of On_Test_Event failed with an unknown error"}));
}

TEST_F(EventManagerTest, ATriggerOfAnotherKindRaisesTheTextOfItsForm) {
    struct Case {
        const char* name;
        std::function<void(EventManager&)> listen;
        std::function<void(EventManager&)> trigger;
        std::string text;
    };
    const std::string prefix = "triggerEvnet On_Test_Event error : eventCode of parameters are not match.";
    const Case cases[] = {
        {"no argument", [this](EventManager& m) { m.AddEventListener(Event, &a, &Recorder::OnBool); },
         [](EventManager& m) { m.TriggerEvent(Event); }, prefix},
        {"one argument", [this](EventManager& m) { m.AddEventListener(Event, &a, &Recorder::OnNone); },
         [](EventManager& m) { m.TriggerEvent(Event, 1); }, prefix + " Needed type (), given p1 type int."},
        {"a double is not a float", [this](EventManager& m) { m.AddEventListener(Event, &a, &Recorder::OnFloat); },
         [](EventManager& m) { m.TriggerEvent(Event, 0.5); }, prefix + " Needed type (float), given p1 type double."},
        {"two arguments", [this](EventManager& m) { m.AddEventListener(Event, &a, &Recorder::OnBool); },
         [](EventManager& m) { m.TriggerEvent(Event, 1, std::string("x")); },
         prefix + " Needed type(bool), given p1 p2 type [int], [typestring]."},
        {"same types in another order",
         [this](EventManager& m) { m.AddEventListener(Event, &a, &Recorder::OnBoolString); },
         [](EventManager& m) { m.TriggerEvent(Event, std::string("x"), true); },
         prefix + " Needed type(bool, string), given p1 p2 type [string], [typebool]."},
        {"three arguments", [this](EventManager& m) { m.AddEventListener(Event, &a, &Recorder::OnBool); },
         [](EventManager& m) { m.TriggerEvent(Event, std::string("map"), 2, true); },
         prefix + " Needed type(bool), given p1 p2 p3 type [string], [typeint],[4]."},
        {"a type of the game", [this](EventManager& m) { m.AddEventListener(Event, &a, &Recorder::OnInt); },
         [](EventManager& m) { m.TriggerEvent(Event, Payload{3}); },
         prefix + " Needed type (int), given p1 type (anonymous namespace)::Payload."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EventManager manager;
        LogCatcher log;
        test.listen(manager);
        try {
            test.trigger(manager);
            ADD_FAILURE() << "the trigger must raise";
        } catch (const EventBusError& error) {
            EXPECT_EQ(error.what(), test.text);
        }
        EXPECT_EQ(log.errors(), std::vector<std::string>{test.text});
        EXPECT_EQ(manager.EventDict().at(Event).size(), 1u) << "the registration stays";
    }
    EXPECT_TRUE(journal.empty()) << "no listener of the wrong kind runs";
}

TEST_F(EventManagerTest, ANamedTypeConvertsTheArgument) {
    bus.AddEventListener(Event, &a, &Recorder::OnFloat);
    bus.TriggerEvent<float>(Event, 0.5);
    EXPECT_EQ(journal, std::vector<std::string>{"a:0.500000"});
}

TEST_F(EventManagerTest, AStringLiteralIsAStringArgument) {
    bus.AddEventListener(Event, &a, &Recorder::OnString);
    const char* pointer = "pointer";
    bus.TriggerEvent(Event, "literal");
    bus.TriggerEvent(Event, pointer);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:literal", "a:pointer"}));
}

TEST_F(EventManagerTest, ArgumentsOfTheGamesOwnTypesArrive) {
    int received = 0;
    bus.AddEventListener(Event, Listener(&a, "payload", [&received](const Payload& p) { received = p.value; }));
    bus.TriggerEvent(Event, Payload{12});
    EXPECT_EQ(received, 12);
}

TEST_F(EventManagerTest, ListenersAreTheSameWhenOwnerAndHandlerAre) {
    struct Case {
        const char* name;
        Listener first;
        Listener second;
        bool same;
    };
    const Case cases[] = {
        {"same owner, same method", Listener(&a, &Recorder::OnInt), Listener(&a, &Recorder::OnInt), true},
        {"another owner", Listener(&a, &Recorder::OnInt), Listener(&b, &Recorder::OnInt), false},
        {"another method of one kind", Listener(&a, &Recorder::OnNone), Listener(&a, &Recorder::OnOther), false},
        {"same key, other lambdas", Listener(&a, "k", [] {}), Listener(&a, "k", [] {}), true},
        {"another key", Listener(&a, "k", [] {}), Listener(&a, "j", [] {}), false},
        {"same key, another owner", Listener(&a, "k", [] {}), Listener(&b, "k", [] {}), false},
        {"same key, another kind", Listener(&a, "k", [] {}), Listener(&a, "k", [](int) {}), false},
        {"a key is not a method", Listener(&a, "OnNone", [] {}), Listener(&a, &Recorder::OnNone), false},
        {"same free function", Listener(&FreeHandler), Listener(&FreeHandler), true},
        {"another free function", Listener(&FreeHandler), Listener(&OtherFreeHandler), false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.first == test.second, test.same);
        EXPECT_EQ(test.second == test.first, test.same);
    }
}

TEST_F(EventManagerTest, AKeyedListenerIsRemovedWithAnotherLambdaOfTheSameKey) {
    bus.AddEventListener(Event, Listener(&a, "zoom", [this](bool on) { a.OnBool(on); }));
    bus.RemoveEventListener(Event, Listener(&a, "zoom", [](bool) {}));
    EXPECT_TRUE(bus.EventDict().at(Event).empty());
}

TEST_F(EventManagerTest, AListenerWithoutAHandlerIsRefused) {
    LogCatcher log;
    Recorder* nobody = nullptr;
    EXPECT_THROW(Listener(nobody, &Recorder::OnNone), EventBusError);
    EXPECT_THROW(Listener(&a, static_cast<void (Recorder::*)()>(nullptr)), EventBusError);
    EXPECT_THROW(Listener(&a, "empty", std::function<void(int)>()), EventBusError);
    EXPECT_EQ(log.errors().size(), 3u);
}

TEST_F(EventManagerTest, ClearRemovesEveryEntry) {
    bus.AddEventListener(Event, &a, &Recorder::OnNone);
    bus.AddEventListener("On_Other", &a, &Recorder::OnInt);
    bus.Clear();
    EXPECT_FALSE(bus.IsContainsEvent(Event));
    EXPECT_FALSE(bus.IsContainsEvent("On_Other"));
    bus.TriggerEvent(Event);
    EXPECT_TRUE(journal.empty());
}

TEST(EventKindTest, NamesReadAsTheGameWritesThem) {
    EXPECT_EQ((EventKind::Of<std::string, int, bool>().Describe()), "(string, int, bool)");
    EXPECT_EQ(EventKind::Of<>().Describe(), "()");
    EXPECT_EQ(EventKind::Of<float>().ParameterName(0), "float");
    EXPECT_EQ(EventKind::Of<std::vector<int>>().ParameterName(0), "std::vector<int, std::allocator<int> >");
}

TEST(EventDispatcherTest, EveryoneReachesTheSameManager) {
    game::EventDispatcher& dispatcher = game::EventDispatcher::GetInstance();
    EXPECT_EQ(&dispatcher, &game::EventDispatcher::GetInstance());
    EXPECT_EQ(&dispatcher.GetEventManagerInstance(), &game::EventDispatcher::GetInstance().GetEventManagerInstance());
}
