#pragma once

// Helpers the store and device tests share: a fresh folder per test and a catcher of log lines.

#include "platform/log/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A new empty folder under the system's temporary folder, removed with everything in it.
class TestFolder {
  public:
    TestFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "longshot-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TestFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// Collects error lines while alive.
class ErrorLog {
  public:
    ErrorLog() {
        platform::Log::SetSink([this](platform::Log::Level level, std::string_view line) {
            if (level == platform::Log::Level::Error) lines_.emplace_back(line);
        });
    }
    ~ErrorLog() { platform::Log::SetSink({}); }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Whether one line holds every one of `parts`.
    bool Has(std::initializer_list<std::string_view> parts) const {
        for (const std::string& line : lines_) {
            bool all = true;
            for (const std::string_view p : parts)
                all = all && line.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

  private:
    std::vector<std::string> lines_;
};

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace testing_support
