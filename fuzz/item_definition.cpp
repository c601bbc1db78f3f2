// An item definition of the character kit ("Kit/Items/<name>.json") through the engine's item
// store, beside the shipped items it may name as its ammunition. A definition refused is a
// DataError naming the file and the key.
#include "FuzzSupport.h"

#include "platform/engine/Engine.h"
#include "platform/kits/fps/ItemDefinitions.h"
#include "platform/object/DataError.h"

namespace {
// Gone at exit in the reverse order: the engine before its folder.
std::unique_ptr<fuzz::ScratchFolder> scratch;
std::unique_ptr<platform::Engine> engine;
std::filesystem::path data;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    scratch = std::make_unique<fuzz::ScratchFolder>();
    data = fuzz::MakeDataFolder(*scratch, {"Kit"});
    engine = std::make_unique<platform::Engine>(platform::Engine::Options{data, 1});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    scratch->Write(data / "Kit" / "Items" / "FuzzItem.json", fuzz::Bytes(bytes, size));
    // A new item store each time, on the one engine: a store keeps what it has read for its life.
    platform::ItemDefinitions items(*engine);
    try {
        items.Find("FuzzItem");
    } catch (const platform::DataError&) {
    }
    return 0;
}
