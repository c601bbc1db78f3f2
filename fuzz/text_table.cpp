// The two text tables the game reads at boot (weapon descriptions, loading tips), read through
// the resource store the way the boot reads them. The first byte picks the table. A problem is
// logged and counted, never a fault.
#include "FuzzSupport.h"

#include "core/config/GameConst.h"
#include "core/resources/ResourceManager.h"
#include "platform/engine/Engine.h"

namespace {
// Gone at exit in the reverse order: the engine before its folder.
std::unique_ptr<fuzz::ScratchFolder> scratch;
std::unique_ptr<platform::Engine> engine;
std::filesystem::path data;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    scratch = std::make_unique<fuzz::ScratchFolder>();
    data = fuzz::MakeDataFolder(*scratch, {"WeaponDescription", "Tips"});
    engine = std::make_unique<platform::Engine>(platform::Engine::Options{data, 1});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    const bool tips = bytes[0] & 1;
    const std::string_view table = fuzz::Bytes(bytes + 1, size - 1);
    game::ResourceManager& resources = game::ResourceManager::GetInstance();
    if (tips) {
        scratch->Write(data / "Tips" / "Tips.json", table);
        resources.LoadTipesMessage();
    } else {
        scratch->Write(data / "WeaponDescription" / "WeaponDescription.json", table);
        resources.LoadWeaponMessageThings();
    }
    // Each input starts from a boot's empty tables.
    game::GameConst::ResetInstance();
    return 0;
}
