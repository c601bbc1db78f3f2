#include "platform/resources/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/object/DataError.h"

namespace platform {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::string Resources::Normalize(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    while (!out.empty() && out.front() == '/') out.erase(out.begin());
    while (!out.empty() && out.back() == '/') out.pop_back();
    return out;
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path,
                                                       std::span<const std::string_view> extensions) const {
    const std::string p = Normalize(path);
    if (p.empty() || p.find("..") != std::string::npos) return std::nullopt; // stays inside the data folder
    for (std::string_view ext : extensions) {
        std::filesystem::path file = root_ / (p + std::string(ext));
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::vector<std::string> Resources::List(std::string_view folder, std::span<const std::string_view> extensions) const {
    const std::string f = Normalize(folder);
    std::vector<std::string> out;
    if (f.find("..") != std::string::npos) return out;
    std::error_code ec;
    const std::filesystem::path dir = root_ / f;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
        const std::string stem = entry.path().stem().string();
        out.push_back(f.empty() ? stem : f + "/" + stem);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string Resources::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(file.string() + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    auto file = Locate(path, {".json", ".txt"});
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

} // namespace platform
