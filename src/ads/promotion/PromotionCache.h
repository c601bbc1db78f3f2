#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ads/promotion/PromotionGameInfo.h"

namespace game {

// The promotion cache under the player's data folder P:
//   P/Cache/JsonData/<list file>             the last list received, its text as it came (UTF-8)
//   P/Cache/Texture/Common|Highly/<icon>     icons downloaded from the content store
// Icon names come from title data, so they are file names only after IsSafeTextureName; every
// write goes to a temporary file renamed into place, so a crash leaves the old file or the new.
struct PromotionCache {
    static std::filesystem::path JsonFolder(const std::filesystem::path& persistentData);
    static std::filesystem::path TextureFolder(const std::filesystem::path& persistentData, PromotionType type);

    // [A-Za-z0-9_.-]{1,64} ending in a 4-character picture extension (".png", ".jpg", any case).
    static bool IsSafeTextureName(std::string_view name);
    // The file of icon `name` inside `folder`; none, logged, when the name is not safe.
    static std::optional<std::filesystem::path> TextureFile(const std::filesystem::path& folder, std::string_view name);

    // Creates the file's folder when missing and writes `bytes` as they are; false, logged, on
    // a failure (the old file is then untouched).
    static bool Write(const std::filesystem::path& file, std::string_view bytes);
    // Removes the temporary files that a write killed half-way left beside `file`.
    static void RemoveLeftovers(const std::filesystem::path& file);
};

} // namespace game
