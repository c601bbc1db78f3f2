// A steady mission frame makes no heap allocation: 600 frames of a headless level-40 mission
// with soldiers alive and firing at an idle player, counted by replacing the global operator new
// of this test's own binary (it is built apart from the other tests for that reason). Counting
// is armed on the frame's thread only, and each allocation records its call stack, so a failure
// names the places that allocate.
#include <gtest/gtest.h>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "core/config/GameConst.h"
#include "mission/GameManager.h"
#include "platform/kits/fps/PlayerDamageHandler.h"
#include "platform/log/Log.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"

namespace {

// --- the counter
constexpr int kStackDepth = 16;
constexpr std::size_t kSiteSlots = 4096; // distinct call stacks kept; all allocations are counted

struct Site {
    std::array<void*, kStackDepth> frames{};
    int depth = 0;
    long count = 0;
};

thread_local bool tArmed = false;     // this thread counts
thread_local bool tRecording = false; // inside the counter itself: do not count
long gCount = 0;
Site gSites[kSiteSlots]; // an open-addressed table by call stack, filled without allocating

void Record() {
    Site s;
    s.depth = backtrace(s.frames.data(), kStackDepth);
    std::size_t h = 0;
    for (int i = 0; i < s.depth; ++i)
        h = h * 31 + reinterpret_cast<std::uintptr_t>(s.frames[static_cast<std::size_t>(i)]);
    for (std::size_t probe = 0; probe < kSiteSlots; ++probe) {
        Site& slot = gSites[(h + probe) % kSiteSlots];
        if (slot.count == 0) {
            slot = s;
            slot.count = 1;
            return;
        }
        if (slot.depth == s.depth && slot.frames == s.frames) {
            ++slot.count;
            return;
        }
    }
}

void Note() {
    if (!tArmed || tRecording) return;
    tRecording = true;
    ++gCount;
    Record();
    tRecording = false;
}

void* Allocate(std::size_t size) {
    Note();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Note();
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (std::max<std::size_t>(size, 1) + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

template <class Allocation>
void* NoThrow(Allocation allocation) noexcept {
    try {
        return allocation();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Counts the allocations of this thread while it lives.
class Armed {
public:
    Armed() {
        gCount = 0;
        for (Site& s : gSites) s = Site{};
        tArmed = true;
    }
    ~Armed() { tArmed = false; }
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;
};

std::string FunctionAt(void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_sname) return "?";
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status),
                                                     &std::free);
    std::string f = status == 0 && name ? name.get() : info.dli_sname;
    // Without its parameter list (the last top-level parentheses) and shortened.
    int depth = 0;
    for (std::size_t i = f.size(); i-- > 0;) {
        if (f[i] == ')') ++depth;
        if (f[i] == '(' && --depth == 0) {
            if (i > 0 && f.compare(0, 8, "operator") != 0) f.resize(i);
            break;
        }
    }
    return f.size() > 110 ? f.substr(0, 110) + "..." : f;
}

// Frames of the counter, the allocator and the standard library say nothing about who asked.
bool Telling(const std::string& f) {
    static const char* const kNoise[] = {"Note", "Allocate", "operator new", "std::", "__gnu_cxx::", "?"};
    for (const char* n : kNoise) {
        if (f.rfind(n, 0) == 0 || f.find(std::string("{anonymous}::") + n) != std::string::npos) return false;
    }
    return true;
}

// The call stacks grouped by their first frames of our own code, most frequent first.
std::string Sites() {
    std::map<std::string, long> bySite;
    for (const Site& s : gSites) {
        if (s.count == 0) continue;
        std::vector<std::string> frames;
        for (int f = 1; f < s.depth; ++f) {
            std::string name = FunctionAt(s.frames[static_cast<std::size_t>(f)]);
            if (Telling(name)) frames.push_back(std::move(name));
        }
        std::string site;
        for (std::size_t i = 0; i < std::min<std::size_t>(frames.size(), 3); ++i)
            site += (i ? "\n      < " : "") + frames[i];
        bySite[frames.empty() ? "(no frame of ours)" : site] += s.count;
    }
    std::vector<std::pair<long, std::string>> sorted;
    for (const auto& [site, n] : bySite) sorted.emplace_back(n, site);
    std::sort(sorted.rbegin(), sorted.rend());
    std::ostringstream out;
    for (const auto& [n, site] : sorted) out << "  " << n << " x " << site << "\n";
    return out.str();
}

// --- the mission
constexpr int kCountedFrames = 600;

TEST(FrameAllocationTest, ASteadyMissionFrameWithSoldiersFiringAllocatesNothing) {
    testing_support::TempFolder home;
    platform::Log::SetEnabled(false);
    game::GameConst::ResetInstance();
    host::GameHost host(testing_support::HostOptionsFor(home.root(), "Scene1", 40));
    ASSERT_TRUE(host.Boot());
    // The mission scene may finish loading during the first frames.
    platform::PlayerDamageHandler* player = nullptr;
    for (int i = 0; i < 60 && !player; ++i) {
        host.Step();
        player = host.engine().FindObjectOfType<platform::PlayerDamageHandler>();
    }
    ASSERT_NE(player, nullptr);
    int hitFrames = 0; // frames in which the soldiers' shots hurt the player
    auto step = [&] {
        player->SetCurrentHealth(100); // the idle player stays alive: the fight goes on
        host.Step();
        if (player->currentHealth() < 100) ++hitFrames;
    };
    // The first batch comes out and fights; the pools, caches and lists then reach the sizes a
    // fight needs (shots, impacts and sounds come and go in the pools).
    for (int frame = 0; frame < 600; ++frame) {
        step();
        if (game::GameManager::Instance && game::GameManager::Instance->EnemyLiveCount() >= 5 && frame > 240) break;
    }
    ASSERT_TRUE(game::GameManager::Instance);
    ASSERT_EQ(game::GameManager::Instance->EnemyLiveCount(), 5);
    for (int i = 0; i < 1200; ++i) step();
    const int clockBefore = game::GameManager::Instance->_timeLeft;

    void* warm[1];
    backtrace(warm, 1); // its first call loads what it needs, which allocates
    long count = 0;
    hitFrames = 0;
    {
        const Armed armed;
        for (int i = 0; i < kCountedFrames; ++i) step();
        count = gCount;
    }
    // Still the same fight: five soldiers up and shooting, and the clock running.
    EXPECT_EQ(game::GameManager::Instance->EnemyLiveCount(), 5);
    EXPECT_GT(hitFrames, 0);
    EXPECT_LT(game::GameManager::Instance->_timeLeft, clockBefore);
    EXPECT_EQ(count, 0) << count << " allocations in " << kCountedFrames << " frames, by site:\n" << Sites();
}

} // namespace

// The replaced allocation functions, the whole family: under the address sanitizer a form left
// out would be the sanitizer's own, and what it allocates would come back to free() here.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return Allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return Allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return AllocateAligned(size, align); });
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return NoThrow([&] { return AllocateAligned(size, align); });
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
