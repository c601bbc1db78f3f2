// The cloud-save record ("CSPlayerData") as the back-end hands it over after login: checked
// whole, taken or refused with a reason. A record taken must hold what the reader promises.
#include "FuzzSupport.h"

#include "core/config/GameConfig.h"
#include "online/GamePlayData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string error;
    const auto record = game::GamePlayData::ParseCloudRecord(fuzz::Bytes(bytes, size), error);
    if (record) {
        constexpr auto kMaps = static_cast<std::size_t>(game::GameConfig::totalMapNum);
        if (record->mapLevels.size() > kMaps || record->mapUnlocks.size() > kMaps) std::abort();
        for (const int level : record->mapLevels)
            if (level < 1 || level > game::GameConfig::eachMapLevelCount) std::abort();
        if (record->savedDataVersion < 1 || record->money < 0 || record->grenadeNum < 0) std::abort();
    } else if (error.empty()) {
        std::abort(); // a refusal always says why
    }
    return 0;
}
