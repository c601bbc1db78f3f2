// An item definition of the character kit ("Kit/Items/<name>.json") through the engine's item
// store, beside the shipped items it may name as its ammunition. A definition refused is a
// DataError naming the file and the key.
#include "FuzzSupport.h"

#include "platform/engine/Engine.h"
#include "platform/kits/fps/ItemDefinitions.h"
#include "platform/object/DataError.h"

namespace {
std::unique_ptr<fuzz::ScratchFolder> scratch;
std::filesystem::path data;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    scratch = std::make_unique<fuzz::ScratchFolder>();
    data = fuzz::MakeDataFolder(*scratch, {"Kit"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    scratch->Write(data / "Kit" / "Items" / "FuzzItem.json", fuzz::Bytes(bytes, size));
    // A new engine each time: the item store keeps what it has read for the engine's life.
    platform::Engine engine(platform::Engine::Options{data, 1});
    try {
        engine.Get<platform::ItemDefinitions>().Find("FuzzItem");
    } catch (const platform::DataError&) {
    }
    return 0;
}
