#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace testing_support {

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A new empty folder under the system's temporary folder, removed with everything in it. The
// name holds the process id and is made by mkdtemp, so no two folders are ever shared: not
// between instances, nor between test processes running side by side.
class TempFolder {
public:
    TempFolder() {
        const std::string name = "longshot-test-" + std::to_string(::getpid()) + "-XXXXXX";
        std::string pattern = (std::filesystem::temp_directory_path() / name).string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
        root_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path operator/(std::string_view name) const { return root_ / name; }

    // A file at `relative` under the folder, with the folders above it made as needed.
    void Write(const std::string& relative, std::string_view bytes) const {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        WriteBytes(file, bytes);
    }
    void WriteJson(const std::string& relative, const nlohmann::json& j) const { Write(relative, j.dump(2)); }

private:
    std::filesystem::path root_;
};

} // namespace testing_support
