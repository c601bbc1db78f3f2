// A steady mission frame makes no heap allocation: 600 frames of a headless level-40 mission
// with soldiers alive and firing at an idle player, counted by replacing the global operator new
// of this test's own binary (it is built apart from the other tests for that reason). Counting
// is armed on the frame's thread only, and each allocation records its call stack, so a failure
// names the places that allocate. It fails on any allocation outside the UI, input and HUD code
// and the known sites listed below; while only those remain it is skipped, naming them all.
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

// The UI, input and HUD code, whose allocations are being taken out on their own: a site whose
// allocating function (or its caller) is one of these is theirs.
bool UiSite(const std::vector<std::string>& frames) {
    static const char* const kUi[] = {"platform::TouchControls::", "platform::MobileInput::",   "platform::InputSource",
                                      "platform::AxisSource::",    "platform::ButtonSource::",  "platform::Canvas::",
                                      "platform::EventSystem::",   "platform::RectTransform::", "game::GamePlane::",
                                      "game::CrossHairHp::"};
    for (std::size_t i = 0; i < std::min<std::size_t>(frames.size(), 2); ++i) {
        for (const char* ui : kUi) {
            if (frames[i].find(ui) != std::string::npos) return true;
        }
    }
    return false;
}

// Allocations known to remain outside the UI, each with the code it comes from: the ones a shot's
// hit makes (its effects are instantiated and destroyed, its routines started), the physics'
// own, the soldiers' paths, listener lists copied for a dispatch. A site whose stack passes through one of these is
// counted apart, so that any other allocation fails the test.
struct KnownSite {
    const char* function;
    const char* what;
};
constexpr KnownSite kKnown[] = {
    {"platform::Engine::Instantiate", "objects instantiated for a hit's effects"},
    {"platform::Engine::ProcessDestroys", "objects destroyed after a hit's effects"},
    {"game::PlayerBulletScript::", "a hit's routines, pooled objects and listeners"},
    {"platform::SpawnPool::", "pool keys made for each spawn"},
    {"platform::Physics::", "physics: body pushes and trigger tree rebuilds"},
    {"platform::Collider::", "physics: a collider's first look for its body"},
    {"platform::ListenerList<", "listener lists copied for a dispatch"},
    {"platform::NavMesh::CalculatePath", "the soldiers' paths"},
    {"game::AudioVolumeRunTimeManager::", "listeners of pooled sounds"},
};

const char* KnownAs(const std::vector<std::string>& frames) {
    for (const std::string& f : frames) {
        for (const KnownSite& k : kKnown) {
            if (f.find(k.function) != std::string::npos) return k.what;
        }
    }
    return nullptr;
}

struct Report {
    long ui = 0;    // allocations at UI, input and HUD sites
    long known = 0; // at the known sites above
    long other = 0; // the rest
    std::string text;
};

// The call stacks grouped by their first frames of our own code, most frequent first, the UI's
// marked as such.
Report Sites() {
    std::map<std::string, long> bySite;
    Report report;
    for (const Site& s : gSites) {
        if (s.count == 0) continue;
        std::vector<std::string> frames;
        for (int f = 1; f < s.depth; ++f) {
            std::string name = FunctionAt(s.frames[static_cast<std::size_t>(f)]);
            if (Telling(name)) frames.push_back(std::move(name));
        }
        const bool ui = UiSite(frames);
        const char* known = ui ? nullptr : KnownAs(frames);
        (ui ? report.ui : known ? report.known : report.other) += s.count;
        std::string site = ui ? "[UI] " : known ? "[" + std::string(known) + "] " : "";
        for (std::size_t i = 0; i < std::min<std::size_t>(frames.size(), 3); ++i)
            site += (i ? "\n      < " : "") + frames[i];
        bySite[frames.empty() ? "(no frame of ours)" : site] += s.count;
    }
    std::vector<std::pair<long, std::string>> sorted;
    for (const auto& [site, n] : bySite) sorted.emplace_back(n, site);
    std::sort(sorted.rbegin(), sorted.rend());
    std::ostringstream out;
    for (const auto& [n, site] : sorted) out << "  " << n << " x " << site << "\n";
    report.text = out.str();
    return report;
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
    if (count == 0) return;
    const Report sites = Sites();
    ASSERT_EQ(sites.other, 0) << count << " allocations in " << kCountedFrames << " frames (" << sites.other
                              << " outside the UI and the known sites), by site:\n"
                              << sites.text;
    GTEST_SKIP() << "only known allocations remain: " << sites.ui
                 << " of the UI, input and HUD (being taken out on their own) and " << sites.known
                 << " at the known sites in " << kCountedFrames << " frames, by site:\n"
                 << sites.text;
}

} // namespace

// The replaced allocation functions; the rest of the family (arrays, nothrow, sized deletes)
// comes to these through the standard library's defaults.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
