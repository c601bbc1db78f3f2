#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/util/ListenerList.h"
#include "support/LogCatcher.h"

using namespace platform;

namespace {

// Three listeners a, b and c, called twice; what one of them does during the first call decides
// who is called when.
struct Lists {
    ListenerList<void(int)> list{"test listener"};
    ListenerList<void(int)>::Id a = 0, b = 0, c = 0;
    std::string calls;
};

struct Case {
    const char* name;
    char actor; // the listener that acts, in the first call only
    std::function<void(Lists&)> act;
    const char* firstCall;
    const char* secondCall;
    std::vector<std::string> errors;
};

TEST(ListenerListTest, ChangesDuringACallAndFailingListenersFollowOneRule) {
    const Case cases[] = {
        {"nothing changes", 'a', [](Lists&) {}, "abc", "abc", {}},
        {"a listener removes itself", 'a', [](Lists& l) { l.list.Remove(l.a); }, "abc", "bc", {}},
        {"a later listener is removed", 'a', [](Lists& l) { l.list.Remove(l.b); }, "ac", "ac", {}},
        {"an earlier listener is removed", 'b', [](Lists& l) { l.list.Remove(l.a); }, "abc", "bc", {}},
        {"a listener is added", 'a', [](Lists& l) { l.list.Add([&l](int) { l.calls += 'd'; }); }, "abc", "abcd", {}},
        {"the list is cleared", 'a', [](Lists& l) { l.list.Clear(); }, "a", "", {}},
        {"an unknown id is removed", 'a', [](Lists& l) { l.list.Remove(99); }, "abc", "abc", {}},
        {"a listener throws",
         'b',
         [](Lists&) { throw std::runtime_error("boom"); },
         "abc",
         "abc",
         {"test listener failed: boom"}},
        {"a listener throws something else",
         'b',
         [](Lists&) { throw 42; },
         "abc",
         "abc",
         {"test listener failed with an unknown error"}},
        {"a listener removes another, then throws",
         'a',
         [](Lists& l) {
             l.list.Remove(l.c);
             throw std::runtime_error("late");
         },
         "ab",
         "ab",
         {"test listener failed: late"}},
    };
    for (const Case& c : cases) {
        testing_support::LogCatcher log;
        Lists l;
        bool first = true;
        auto listener = [&](char name) {
            return [&l, &c, &first, name](int) {
                l.calls += name;
                if (first && name == c.actor) c.act(l);
            };
        };
        l.a = l.list.Add(listener('a'));
        l.b = l.list.Add(listener('b'));
        l.c = l.list.Add(listener('c'));
        l.list(1);
        EXPECT_EQ(l.calls, c.firstCall) << c.name;
        first = false;
        l.calls.clear();
        l.list(2);
        EXPECT_EQ(l.calls, c.secondCall) << c.name;
        EXPECT_EQ(log.errors(), c.errors) << c.name;
        EXPECT_EQ(l.list.size(), std::string(c.secondCall).size()) << c.name;
    }
}

// Lists whose answers the caller combines visit each listener under the same rule.
TEST(ListenerListTest, AnswersAreCombinedFromTheListenersThatRun) {
    testing_support::LogCatcher log;
    ListenerList<int(int)> list{"answer"};
    ListenerList<int(int)>::Id doubled = 0;
    list.Add([&](int x) {
        list.Remove(doubled);
        return x + 1;
    });
    doubled = list.Add([](int x) { return x * 2; });
    list.Add([](int) -> int { throw std::runtime_error("no answer"); });
    list.Add([](int x) { return x * 10; });
    int sum = 0;
    list.ForEach([&](const auto& answer) { sum += answer(3); });
    EXPECT_EQ(sum, 4 + 30);
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"answer failed: no answer"}));
}

} // namespace

namespace {

TEST(ListenerListTest, AListenerMayDestroyTheListItRunsFrom) {
    auto list = std::make_unique<ListenerList<void()>>("test listener");
    std::string calls;
    list->Add([&] {
        calls += 'a';
        list.reset();
    });
    list->Add([&] { calls += 'b'; }); // still called: the call had begun over both
    (*list)();
    EXPECT_EQ(calls, "ab");
    EXPECT_EQ(list, nullptr);
}

TEST(ListenerListTest, ListenersRemovedDuringACallAreNotCountedAndGoAfterIt) {
    ListenerList<void()> list{"test listener"};
    ListenerList<void()>::Id second = 0;
    int calls = 0;
    bool nested = false;
    list.Add([&] {
        if (nested) return;
        list.Remove(second);
        EXPECT_EQ(list.size(), 1u);
        nested = true;
        list(); // a nested call skips the removed one too
        nested = false;
    });
    second = list.Add([&] { ++calls; });
    list();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(list.size(), 1u);
    list.Clear();
    EXPECT_TRUE(list.empty());
}

} // namespace
