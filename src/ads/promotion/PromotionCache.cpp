/*
 * Builds the paths of the promotion cache, checks icon names before they become paths, and writes
 * files through SafeFile. TextureFile puts each name through IsSafeTextureName first.
 * RemoveLeftovers finds the temporary files of broken-off writes by their name prefix.
 */
#include "ads/promotion/PromotionCache.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/store/SafeFile.h"

namespace game {
namespace fs = std::filesystem;

fs::path PromotionCache::JsonFolder(const fs::path& persistentData) { return persistentData / "Cache" / "JsonData"; }

fs::path PromotionCache::TextureFolder(const fs::path& persistentData, PromotionType type) {
    return persistentData / "Cache" / "Texture" / (type == PromotionType::Highly ? "Highly" : "Common");
}

// The length test must come first, because size() - 4 below would wrap on a shorter name and
// substr would throw. "a.png" (5 characters) passes, ".png" (4) does not, and "../a.png" fails
// because "/" is not in the allowed set.
bool PromotionCache::IsSafeTextureName(std::string_view name) {
    if (name.size() < 5 || name.size() > 64) return false;
    const bool plain = std::ranges::all_of(name, [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return std::isalnum(c) || c == '_' || c == '.' || c == '-';
    });
    if (!plain) return false;
    std::string extension(name.substr(name.size() - 4));
    // Only this copy is lower-cased: "Icon.PNG" passes, and its file keeps the name as given.
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".png" || extension == ".jpg";
}

std::optional<fs::path> PromotionCache::TextureFile(const fs::path& folder, std::string_view name) {
    if (!IsSafeTextureName(name)) {
        platform::Log::Error("promotion icon \"" + std::string(name) +
                             "\" refused: an icon name is a plain file name of letters, digits, \"_\", \".\" and "
                             "\"-\" with a .png or .jpg extension");
        return std::nullopt;
    }
    return folder / std::string(name);
}

bool PromotionCache::Write(const fs::path& file, std::string_view bytes) {
    std::error_code ec;
    // An error here also reads as "not a directory", and create_directories then decides whether
    // the write can go on.
    if (!fs::is_directory(file.parent_path(), ec)) {
        platform::Log::Info("create folder " + file.parent_path().string());
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            platform::Log::Error("promotion cache: cannot create " + file.parent_path().string() + ": " + ec.message());
            return false;
        }
    }
    std::string error;
    if (!platform::SafeFile::WriteAtomically(file, bytes, error)) {
        platform::Log::Error("promotion cache: " + error);
        return false;
    }
    return true;
}

void PromotionCache::RemoveLeftovers(const fs::path& file) {
    std::error_code ec;
    // For "list.txt" the prefix is "list.txt.tmp-", which matches "list.txt.tmp-1" but never the
    // file itself. A missing folder gives an empty iteration.
    const std::string prefix = file.filename().string() + ".tmp-";
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
        if (!entry.path().filename().string().starts_with(prefix)) continue;
        platform::Log::Warning("promotion cache: removing " + entry.path().string() +
                               ", left by a write that never ended");
        fs::remove(entry.path(), ec);
    }
}

} // namespace game
