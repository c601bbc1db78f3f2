#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

// The resource store over the data folder: items addressed by a "/"-separated path without
// extension ("Game/Enemy/Rifleman"), and whole folders. A resource type R loads itself:
//   static constexpr std::string_view kExtensions[] = {".png"};
//   static std::shared_ptr<R> LoadFrom(const std::filesystem::path& file, std::string_view path);
// (throwing DataError for a bad file). Loaded items are shared and cached by path.
class Resources {
public:
    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // The file of an item with one of the extensions, or nothing.
    std::optional<std::filesystem::path> Locate(std::string_view path,
                                                std::span<const std::string_view> extensions) const;
    std::optional<std::filesystem::path> Locate(std::string_view path,
                                                std::initializer_list<std::string_view> extensions) const {
        return Locate(path, std::span<const std::string_view>(extensions.begin(), extensions.size()));
    }
    // The item paths (without extension) directly in a folder whose files have one of the
    // extensions, ordered by item name.
    std::vector<std::string> List(std::string_view folder, std::span<const std::string_view> extensions) const;
    std::vector<std::string> List(std::string_view folder, std::initializer_list<std::string_view> extensions) const {
        return List(folder, std::span<const std::string_view>(extensions.begin(), extensions.size()));
    }
    // A text item (.json or .txt), or nothing.
    std::optional<std::string> LoadText(std::string_view path) const;

    // The item, or nullptr when the path holds no item of that kind. A malformed file throws
    // DataError naming it.
    template <class R>
    std::shared_ptr<const R> Load(std::string_view path) {
        const std::string key = Normalize(path);
        const auto cacheKey = std::make_pair(std::type_index(typeid(R)), key);
        if (auto it = cache_.find(cacheKey); it != cache_.end()) return std::static_pointer_cast<const R>(it->second);
        auto file = Locate(key, R::kExtensions);
        if (!file) return nullptr;
        std::shared_ptr<const R> item = R::LoadFrom(*file, key);
        cache_.emplace(cacheKey, item);
        return item;
    }
    template <class R>
    std::vector<std::shared_ptr<const R>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<const R>> out;
        for (const std::string& item : List(folder, R::kExtensions)) {
            if (auto r = Load<R>(item)) out.push_back(std::move(r));
        }
        return out;
    }
    void ClearCache() { cache_.clear(); }

    static std::string Normalize(std::string_view path);
    static std::string ReadFile(const std::filesystem::path& file);

private:
    std::filesystem::path root_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache_;
};

} // namespace platform
