// A weapon record ("Data/<weapon>.json") through the reader the inventory loads it with. A
// record refused is a DataError naming the file and the member.
#include "FuzzSupport.h"

#include "core/inventory/WeaponItem.h"
#include "platform/object/DataError.h"

namespace {
std::unique_ptr<fuzz::ScratchFolder> scratch;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    scratch = std::make_unique<fuzz::ScratchFolder>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const auto file = scratch->Write("Data/AK47.json", fuzz::Bytes(bytes, size));
    try {
        const auto item = game::WeaponItem::LoadFrom(file, "Data/AK47");
        item->CheckKitItems([](std::string_view name) { return name == "AK47" || name == "RifleAmmo"; });
    } catch (const platform::DataError&) {
    }
    return 0;
}
