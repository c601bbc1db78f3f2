#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

namespace testing_support {

// A fresh engine over a temporary data folder that a test fills with files.
class TempData {
public:
    TempData() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("longshot-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempData() { std::filesystem::remove_all(root_); }
    const std::filesystem::path& root() const { return root_; }
    void Write(const std::string& relative, const std::string& text) const {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    void WriteJson(const std::string& relative, const nlohmann::json& j) const { Write(relative, j.dump(2)); }

private:
    std::filesystem::path root_;
};

inline constexpr float kFrame = 1.0f / 60.0f;

inline void StepFrames(platform::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
}

inline void StepSeconds(platform::Engine& engine, double seconds) {
    const double end = engine.time().time + seconds - 1e-6;
    while (engine.time().time < end) engine.Step(kFrame);
}

} // namespace testing_support
