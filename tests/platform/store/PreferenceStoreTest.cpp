#include "platform/store/PreferenceStore.h"

#include "support/LogCatcher.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::PlayerPrefs;
using platform::PreferenceStore;
using testing_support::LogCatcher;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

namespace {

const std::string kJapanese = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"; // three CJK characters in UTF-8

std::vector<int> SampleInts() {
    return {0, 1, -1, 42, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
}

std::vector<float> SampleFloats() {
    return {0.0f,
            -0.0f,
            0.1f,
            -2.5f,
            1.0f / 3.0f,
            std::numeric_limits<float>::max(),
            std::numeric_limits<float>::lowest(),
            std::numeric_limits<float>::min(),
            std::numeric_limits<float>::denorm_min(),
            std::numeric_limits<float>::infinity(),
            -std::numeric_limits<float>::infinity()};
}

std::vector<std::string> SampleStrings() {
    return {"",
            "plain",
            kJapanese,
            std::string("nul\0inside", 10),
            "'; DROP TABLE prefs; --",
            "line\nbreak\ttab",
            std::string(1 << 20, 'x')};
}

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

// A child process forked for a test, killed and reaped when the test is done with it.
class Child {
public:
    template <class Body>
    explicit Child(Body&& body) {
        pid_ = ::fork();
        if (pid_ == 0) {
            int code = 0;
            try {
                code = body();
            } catch (...) {
                code = 99;
            }
            ::_exit(code);
        }
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    void Kill() { ::kill(pid_, SIGKILL); }
    int Wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        return status;
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

class Pipe {
public:
    Pipe() {
        if (::pipe(fds_) != 0) throw std::runtime_error("pipe failed");
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int readEnd() const { return fds_[0]; }
    int writeEnd() const { return fds_[1]; }
    void CloseRead() { Close(fds_[0]); }
    void CloseWrite() { Close(fds_[1]); }
    template <class T>
    void Send(const T& value) const {
        [[maybe_unused]] const ssize_t n = ::write(fds_[1], &value, sizeof value);
    }
    // False at the end of the stream (the writer is gone).
    template <class T>
    bool Receive(T& value) const {
        auto* bytes = reinterpret_cast<char*>(&value);
        size_t got = 0;
        while (got < sizeof value) {
            const ssize_t n = ::read(fds_[0], bytes + got, sizeof value - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        return true;
    }

private:
    static void Close(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    int fds_[2] = {-1, -1};
};

[[noreturn]] void BlockForever() {
    for (;;) ::pause();
}

} // namespace

TEST(PreferenceStoreTest, AbsentKeysReadTheCallersDefault) {
    TempFolder folder;
    PreferenceStore store(folder / "prefs.db");
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.Describe("missing"), "absent");
    EXPECT_FALSE(store.movedAside().has_value());
    EXPECT_EQ(store.file(), folder / "prefs.db");
}

TEST(PreferenceStoreTest, EveryTypeRoundTripsInSessionAndAfterReopening) {
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    const auto check = [](const PreferenceStore& store, const char* when) {
        SCOPED_TRACE(when);
        const auto ints = SampleInts();
        for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store.GetInt("int" + std::to_string(i), 5), ints[i]);
        const auto floats = SampleFloats();
        for (size_t i = 0; i < floats.size(); ++i) {
            const float got = store.GetFloat("float" + std::to_string(i), 5);
            EXPECT_TRUE(SameFloat(got, floats[i])) << "float" << i << ": " << got << " != " << floats[i];
        }
        EXPECT_TRUE(std::isnan(store.GetFloat("nan", 5)));
        const auto strings = SampleStrings();
        for (size_t i = 0; i < strings.size(); ++i)
            EXPECT_EQ(store.GetString("string" + std::to_string(i), "default"), strings[i]) << "string" << i;
        EXPECT_EQ(store.GetString(kJapanese), "key in UTF-8");
    };
    {
        PreferenceStore store(file);
        const auto ints = SampleInts();
        for (size_t i = 0; i < ints.size(); ++i) store.SetInt("int" + std::to_string(i), ints[i]);
        const auto floats = SampleFloats();
        for (size_t i = 0; i < floats.size(); ++i) store.SetFloat("float" + std::to_string(i), floats[i]);
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        const auto strings = SampleStrings();
        for (size_t i = 0; i < strings.size(); ++i) store.SetString("string" + std::to_string(i), strings[i]);
        store.SetString(kJapanese, "key in UTF-8");
        check(store, "same session");
    }
    const PreferenceStore reopened(file);
    EXPECT_FALSE(reopened.movedAside().has_value());
    check(reopened, "after reopening");
}

TEST(PreferenceStoreTest, ReadingAnotherTypeGivesTheDefault) {
    TempFolder folder;
    PreferenceStore store(folder / "prefs.db");
    store.SetInt("i", 12);
    store.SetFloat("f", 1.5f);
    store.SetString("s", "12");
    store.SetString("empty", "");

    EXPECT_EQ(store.GetFloat("i", -1), -1.0f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "d"), "d");
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1), -1.0f);
    EXPECT_EQ(store.GetInt("empty", -1), -1);
    // The key is there all the same.
    for (const char* key : {"i", "f", "s", "empty"}) EXPECT_TRUE(store.HasKey(key)) << key;
}

TEST(PreferenceStoreTest, WritingAnotherTypeReplacesTheValue) {
    TempFolder folder;
    PreferenceStore store(folder / "prefs.db");
    store.SetInt("k", 3);
    store.SetString("k", "three");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "three");
    store.SetFloat("k", 3.0f);
    EXPECT_EQ(store.GetString("k", "d"), "d");
    EXPECT_EQ(store.GetFloat("k"), 3.0f);
    store.SetInt("k", 4);
    EXPECT_EQ(store.GetInt("k"), 4);
}

TEST(PreferenceStoreTest, DescribePrintsValuesAsTheyReadBack) {
    TempFolder folder;
    PreferenceStore store(folder / "prefs.db");
    struct Case {
        float value;
        const char* text;
    };
    const Case floats[] = {{0.1f, "0.1"},
                           {1.0f / 3.0f, "0.33333334"},
                           {2.0f, "2"},
                           {-0.0f, "-0"},
                           {16777216.0f, "16777216"},
                           {1e-45f, "1e-45"},
                           {3.4028235e38f, "3.4028235e+38"},
                           {std::numeric_limits<float>::infinity(), "inf"},
                           {std::numeric_limits<float>::quiet_NaN(), "nan"}};
    for (const Case& c : floats) {
        store.SetFloat("f", c.value);
        EXPECT_EQ(store.Describe("f"), c.text);
    }
    // Every float that is not a NaN prints to text that parses back to the same bits.
    for (const float v : SampleFloats()) {
        store.SetFloat("f", v);
        EXPECT_TRUE(SameFloat(std::strtof(store.Describe("f").c_str(), nullptr), v)) << store.Describe("f");
    }
    store.SetInt("i", -2147483647 - 1);
    EXPECT_EQ(store.Describe("i"), "-2147483648");
    store.SetString("s", "as it is 0.1");
    EXPECT_EQ(store.Describe("s"), "as it is 0.1");
    store.SetString("e", "");
    EXPECT_EQ(store.Describe("e"), "");
    EXPECT_EQ(store.Describe("none"), "absent");
}

TEST(PreferenceStoreTest, DeletionsLastAcrossReopening) {
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    {
        PreferenceStore store(file);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "3");
        store.DeleteKey("a");
        store.DeleteKey("never-there");
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
    }
    {
        PreferenceStore store(file);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_FALSE(store.HasKey("c"));
        store.SetInt("after", 9);
    }
    const PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("after"), 9);
}

// A reader may keep what it read while the revision stays: every kind of change moves it, reads
// do not, and a store opened after another never starts at a revision the other had.
TEST(PreferenceStoreTest, TheRevisionMovesWithEveryChangeAndOnlyThen) {
    TempFolder folder;
    std::uint64_t seen = 0;
    {
        PreferenceStore store(folder / "prefs.db", PreferenceStore::Keeping::InMemory);
        const std::vector<std::pair<const char*, std::function<void()>>> changes = {
            {"SetInt", [&] { store.SetInt("a", 1); }},
            {"SetInt, same value", [&] { store.SetInt("a", 1); }},
            {"SetFloat", [&] { store.SetFloat("b", 2); }},
            {"SetString", [&] { store.SetString("c", "3"); }},
            {"DeleteKey", [&] { store.DeleteKey("a"); }},
            {"WriteTogether", [&] { store.WriteTogether([&] { store.SetInt("d", 4); }); }},
            {"WriteTogether taken back",
             [&] {
                 EXPECT_THROW(store.WriteTogether([&] {
                     store.SetInt("e", 5);
                     throw std::runtime_error("no");
                 }),
                              std::runtime_error);
             }},
            {"DeleteAll", [&] { store.DeleteAll(); }},
        };
        for (const auto& [what, change] : changes) {
            const std::uint64_t before = store.revision();
            (void)store.GetInt("a");
            (void)store.HasKey("b");
            EXPECT_EQ(store.revision(), before) << "a read before " << what;
            change();
            EXPECT_NE(store.revision(), before) << what;
        }
        seen = store.revision();
    }
    const PreferenceStore next(folder / "prefs.db", PreferenceStore::Keeping::InMemory);
    EXPECT_NE(next.revision(), seen);
}

TEST(PreferenceStoreTest, CreatesMissingFoldersAndKeepsAWriteAheadLog) {
    TempFolder folder;
    const fs::path file = folder / "deep" / "er" / "prefs.db";
    {
        PreferenceStore store(file);
        store.SetInt("a", 1);
        EXPECT_TRUE(fs::exists(file));
        EXPECT_TRUE(fs::exists(file.string() + "-wal"));
    }
    // Bytes 18 and 19 of the file header are 2 for a write-ahead-log database.
    const std::string header = ReadBytes(file);
    ASSERT_GE(header.size(), 100u);
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
}

namespace {

// A real store file holding enough to span several pages.
std::string MakeRealStoreBytes(const fs::path& file) {
    {
        PreferenceStore store(file);
        for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    }
    return ReadBytes(file);
}

} // namespace

TEST(PreferenceStoreTest, BadStoreFilesAreMovedAsideKeptAndReplaced) {
    struct Case {
        const char* name;
        // Puts the bad store at `file`; `scratch` is a free folder for making real stores.
        std::function<void(const fs::path& file, const fs::path& scratch)> make;
    };
    const Case cases[] = {
        {"garbage bytes", [](const fs::path& f, const fs::path&) { WriteBytes(f, std::string(5000, '\x5a')); }},
        {"a text file", [](const fs::path& f, const fs::path&) { WriteBytes(f, "volume=3\nname=x\n"); }},
        {"one byte", [](const fs::path& f, const fs::path&) { WriteBytes(f, "x"); }},
        {"header cut short",
         [](const fs::path& f, const fs::path& scratch) {
             WriteBytes(f, MakeRealStoreBytes(scratch / "real.db").substr(0, 50));
         }},
        {"pages cut off",
         [](const fs::path& f, const fs::path& scratch) {
             const std::string bytes = MakeRealStoreBytes(scratch / "real.db");
             ASSERT_GT(bytes.size(), 3u * 4096u);
             WriteBytes(f, bytes.substr(0, 2 * 4096));
         }},
        {"a page overwritten",
         [](const fs::path& f, const fs::path& scratch) {
             std::string bytes = MakeRealStoreBytes(scratch / "real.db");
             ASSERT_GT(bytes.size(), 3u * 4096u);
             std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xff');
             WriteBytes(f, bytes);
         }},
        {"a folder in its place",
         [](const fs::path& f, const fs::path&) {
             fs::create_directory(f);
             WriteBytes(f / "inside.txt", "kept");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder, scratch;
        const fs::path file = folder / "prefs.db";
        c.make(file, scratch.root());
        const bool wasFolder = fs::is_directory(file);
        const std::string before = wasFolder ? "" : ReadBytes(file);

        LogCatcher log;
        {
            PreferenceStore store(file);
            const fs::path aside = folder / "prefs.db.corrupt-1";
            ASSERT_TRUE(store.movedAside().has_value());
            EXPECT_EQ(*store.movedAside(), aside);
            if (wasFolder) {
                EXPECT_EQ(ReadBytes(aside / "inside.txt"), "kept");
            } else {
                EXPECT_EQ(ReadBytes(aside), before);
            }
            EXPECT_TRUE(log.HasError(file.string(), aside.string())) << log.ErrorText();
            EXPECT_FALSE(store.HasKey("key1"));
            store.SetInt("fresh", 1);
        }
        const PreferenceStore reopened(file);
        EXPECT_FALSE(reopened.movedAside().has_value());
        EXPECT_EQ(reopened.GetInt("fresh"), 1);
    }
}

TEST(PreferenceStoreTest, MovingAsideNeverOverwritesEarlierCopies) {
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    WriteBytes(folder / "prefs.db.corrupt-1", "first");
    WriteBytes(folder / "prefs.db.corrupt-2-wal", "second's log");
    WriteBytes(file, "third, bad");
    {
        LogCatcher log;
        const PreferenceStore store(file);
        ASSERT_TRUE(store.movedAside().has_value());
        EXPECT_EQ(*store.movedAside(), folder / "prefs.db.corrupt-3");
    }
    WriteBytes(file, "fourth, bad");
    {
        LogCatcher log;
        const PreferenceStore store(file);
        ASSERT_TRUE(store.movedAside().has_value());
        EXPECT_EQ(*store.movedAside(), folder / "prefs.db.corrupt-4");
    }
    EXPECT_EQ(ReadBytes(folder / "prefs.db.corrupt-1"), "first");
    EXPECT_EQ(ReadBytes(folder / "prefs.db.corrupt-2-wal"), "second's log");
    EXPECT_EQ(ReadBytes(folder / "prefs.db.corrupt-3"), "third, bad");
    EXPECT_EQ(ReadBytes(folder / "prefs.db.corrupt-4"), "fourth, bad");
}

TEST(PreferenceStoreTest, AStoreThatCannotBeCreatedWorksInMemoryAndSaysSo) {
    TempFolder folder;
    WriteBytes(folder / "not-a-folder", "x");
    const fs::path file = folder / "not-a-folder" / "prefs.db";
    LogCatcher log;
    PreferenceStore store(file);
    EXPECT_TRUE(log.HasError(file.string(), "memory"));
    EXPECT_FALSE(store.movedAside().has_value());
    store.SetInt("a", 5);
    EXPECT_EQ(store.GetInt("a"), 5);
    EXPECT_EQ(ReadBytes(folder / "not-a-folder"), "x");
}

TEST(PreferenceStoreTest, AnEmptyFileIsAFreshStoreAndTheLogSaysSo) {
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    WriteBytes(file, "");
    LogCatcher log;
    PreferenceStore store(file);
    EXPECT_FALSE(store.movedAside().has_value());
    EXPECT_TRUE(log.Has(file.string(), "empty", "starting fresh"));
    store.SetInt("a", 1);
    EXPECT_EQ(PreferenceStore(file).GetInt("a"), 1);
}

// A store this user may not open or write is the player's to mend, not a bad file: it stays
// where it is, untouched, and the game keeps its preferences in memory and says how to fix it.
// Run in a child that, as root (who may open anything), becomes an ordinary user.
TEST(PreferenceStoreTest, AStoreThisUserMayNotUseIsLeftWhereItIsAndTheLogSaysWhy) {
    struct Case {
        const char* name;
        mode_t fileMode; // of a file this user does not own when run as root, else their own
    };
    const Case cases[] = {{"no access (mode 0000)", 0000}, {"read only (mode 0444)", 0444}};
    const bool root = ::geteuid() == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder, scratch;
        const fs::path file = folder / "prefs.db";
        WriteBytes(file, MakeRealStoreBytes(scratch / "real.db"));
        const std::string before = ReadBytes(file);
        ::chmod(file.c_str(), root ? (c.fileMode == 0444 ? 0644 : 0600) : c.fileMode);
        ::chmod(folder.root().c_str(), root ? 0755 : 0700);
        enum Verdict { kFine = 0, kMovedAside = 1, kNotSaid = 2, kNoHint = 3, kLost = 4, kCannotBecomeUser = 5 };
        Child child([&] {
            if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return int{kCannotBecomeUser};
            LogCatcher log;
            PreferenceStore store(file);
            if (store.movedAside().has_value()) return int{kMovedAside};
            if (!log.HasError(file.string(), "memory")) return int{kNotSaid};
            if (!log.HasError(file.string(), "read and write access")) return int{kNoHint};
            store.SetInt("in memory", 7);
            return store.GetInt("in memory") == 7 ? int{kFine} : int{kLost};
        });
        ASSERT_TRUE(child.started());
        const int status = child.Wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), kFine);
        ::chmod(file.c_str(), 0644);
        EXPECT_EQ(ReadBytes(file), before);
        EXPECT_FALSE(fs::exists(folder / "prefs.db.corrupt-1"));
        EXPECT_EQ(PreferenceStore(file).GetString("key1"), std::string(100, 'b'));
    }
}

TEST(PreferenceStoreTest, WritesMadeTogetherAreKeptTogether) {
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    {
        PreferenceStore store(file);
        store.WriteTogether([&] {
            store.SetInt("guard", 1);
            store.SetFloat("guarded", 0.3f);
        });
        EXPECT_THROW(store.WriteTogether([&] {
            store.SetInt("taken back", 1);
            store.DeleteKey("guard");
            throw std::runtime_error("part-way");
        }),
                     std::runtime_error);
    }
    const PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("guard"), 1);
    EXPECT_EQ(store.GetFloat("guarded"), 0.3f);
    EXPECT_FALSE(store.HasKey("taken back"));
}

TEST(PreferenceStoreDurabilityTest, AKillAmongWritesMadeTogetherKeepsNoneOfThem) {
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    PreferenceStore(file).SetInt("before", 1);
    Pipe report;
    Child child([&] {
        report.CloseRead();
        PreferenceStore store(file);
        store.WriteTogether([&] {
            store.SetInt("guard", 1);
            report.Send(1);
            BlockForever(); // killed here, before the guarded setting
        });
        return 0;
    });
    ASSERT_TRUE(child.started());
    report.CloseWrite();
    int sent = 0;
    ASSERT_TRUE(report.Receive(sent));
    child.Kill();
    child.Wait();
    const PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("before"), 1);
    EXPECT_FALSE(store.HasKey("guard"));
}

TEST(PreferenceStoreDurabilityTest, WritesThatReturnedSurviveTheProcessBeingKilled) {
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    Pipe report;
    Child child([&] {
        report.CloseRead();
        PreferenceStore store(file);
        store.SetInt("coins", 1234);
        store.SetFloat("volume", 0.35f);
        store.SetString("name", kJapanese);
        store.SetInt("coins", 1250); // the second write of a key replaces the first
        report.Send('w');
        BlockForever();
        return 0;
    });
    ASSERT_TRUE(child.started());
    report.CloseWrite();
    char said = 0;
    ASSERT_TRUE(report.Receive(said)) << "the child stopped before reporting its writes";
    child.Kill();
    const int status = child.Wait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const PreferenceStore store(file);
    EXPECT_FALSE(store.movedAside().has_value());
    EXPECT_EQ(store.GetInt("coins"), 1250);
    EXPECT_EQ(store.GetFloat("volume"), 0.35f);
    EXPECT_EQ(store.GetString("name"), kJapanese);
}

TEST(PreferenceStoreDurabilityTest, AKillInTheMiddleOfWritingLosesNothingThatReturned) {
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    const auto textFor = [](int i) { return std::string(static_cast<size_t>(i % 7) * 500 + 1, 'a' + i % 26); };
    Pipe report;
    Child child([&] {
        report.CloseRead();
        PreferenceStore store(file);
        for (int i = 0;; ++i) {
            store.SetInt("counter", i);
            store.SetString("text", textFor(i));
            report.Send(i);
        }
        return 0;
    });
    ASSERT_TRUE(child.started());
    report.CloseWrite();
    int last = -1;
    while (last < 30) ASSERT_TRUE(report.Receive(last)) << "the child stopped writing";
    child.Kill(); // the child goes on writing until the signal lands
    child.Wait();

    const PreferenceStore store(file);
    EXPECT_FALSE(store.movedAside().has_value());
    const int counter = store.GetInt("counter", -1);
    EXPECT_GE(counter, last);
    // Each write commits on its own and in order: the text is the counter's or the one before.
    const std::string text = store.GetString("text");
    EXPECT_TRUE(text == textFor(counter) || text == textFor(counter - 1)) << "counter " << counter;
}

// The crash loop: a writer killed at 300 random points of its run, on one store file. After each
// kill the store opens clean and every write the writer had been told was done reads back.
TEST(PreferenceStoreDurabilityTest, ThreeHundredKillsLoseNoAcknowledgedWrite) {
    constexpr int kKeys = 300; // write i goes to key i % kKeys, so later runs overwrite earlier ones
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    std::mt19937 random(16);
    int next = 0; // the first value the next run writes
    for (int run = 0; run < 300; ++run) {
        const int killAfter = std::uniform_int_distribution<int>(0, 30)(random);
        const auto extraWait = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(random));
        Pipe report;
        Child child([&] {
            report.CloseRead();
            PreferenceStore store(file);
            for (int i = next;; ++i) {
                store.SetInt("k" + std::to_string(i % kKeys), i);
                store.SetInt("last", i);
                report.Send(i);
            }
            return 0;
        });
        ASSERT_TRUE(child.started());
        report.CloseWrite();
        int acknowledged = next - 1;
        for (int got = 0; acknowledged - next + 1 < killAfter && report.Receive(got);) acknowledged = got;
        std::this_thread::sleep_for(extraWait);
        child.Kill();
        child.Wait();
        for (int got = 0; report.Receive(got);) acknowledged = got; // sent before the signal landed

        const PreferenceStore store(file);
        ASSERT_FALSE(store.movedAside().has_value()) << "run " << run;
        const int last = store.GetInt("last", -1);
        ASSERT_GE(last, acknowledged) << "run " << run;
        // (A kill between the two writes may have put `last + 1` in the oldest key already.)
        for (int i = std::max(0, last - kKeys + 2); i <= last; ++i)
            ASSERT_EQ(store.GetInt("k" + std::to_string(i % kKeys), -1), i) << "run " << run << ", write " << i;
        next = last + 1;
    }
}

TEST(PreferenceStoreTest, AFailedWriteIsLoggedWithItsKeyAndTheStoreGoesOn) {
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    Pipe report;
    // In a child, so that the file size limit standing in for a full disk touches nothing else.
    Child child([&] {
        report.CloseRead();
        std::string failures;
        {
            LogCatcher log;
            std::signal(SIGXFSZ, SIG_IGN);
            PreferenceStore store(file);
            store.SetInt("before", 1);
            const rlimit limit{64 * 1024, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            store.SetString("too-big", std::string(1 << 20, 'z'));
            if (!log.HasError("too-big", file.string())) failures += "no error naming the key and file; ";
            if (store.HasKey("too-big")) failures += "the failed write is visible; ";
            if (store.GetInt("before") != 1) failures += "the earlier value is gone; ";
            store.SetInt("after", 2);
            if (store.GetInt("after") != 2) failures += "a small write after the failure did not land; ";
        }
        char buffer[512] = {};
        std::strncpy(buffer, failures.c_str(), sizeof buffer - 1);
        report.Send(buffer);
        return 0;
    });
    ASSERT_TRUE(child.started());
    report.CloseWrite();
    char buffer[512] = {};
    ASSERT_TRUE(report.Receive(buffer)) << "the child died";
    EXPECT_STREQ(buffer, "");
    const int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("before"), 1);
    EXPECT_EQ(store.GetInt("after"), 2);
    EXPECT_FALSE(store.HasKey("too-big"));
}

TEST(PlayerPrefsTest, WithoutAStoreReadsGiveDefaultsAndWritesAreDropped) {
    PlayerPrefs::Install(nullptr);
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("b", 1);
    PlayerPrefs::SetString("c", "x");
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("a", 4), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("b", 4), 4.0f);
    EXPECT_EQ(PlayerPrefs::GetString("c", "d"), "d");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::Installed(), nullptr);
}

TEST(PlayerPrefsTest, ForwardsToTheInstalledStore) {
    TempFolder folder;
    PreferenceStore store(folder / "prefs.db");
    PlayerPrefs::Install(&store);
    EXPECT_EQ(PlayerPrefs::Installed(), &store);
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::SetFloat("sensitivity", 0.75f);
    PlayerPrefs::SetString("nick", "Ana");
    PlayerPrefs::Save();
    EXPECT_EQ(store.GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("sensitivity"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("nick"), "Ana");
    EXPECT_EQ(PlayerPrefs::GetInt("nick", -3), -3);
    EXPECT_TRUE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::DeleteKey("level");
    EXPECT_FALSE(store.HasKey("level"));
    PlayerPrefs::Install(nullptr);
    EXPECT_EQ(PlayerPrefs::GetString("nick", "gone"), "gone");
}
