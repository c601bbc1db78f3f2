#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunDriver.h"
#include "support/TestEngine.h"
#include "support/TestPaths.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `member` put first into the file's top object.
std::string WithMember(const std::string& text, const std::string& member) {
    std::string out = text;
    out.insert(out.find('{') + 1, member + ", ");
    return out;
}

struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> apply;
};

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"huge number", [](const std::string& t) { return WithMember(t, R"("damage": 1e400)"); }},
        {"deep nesting",
         [](const std::string& t) {
             return WithMember(t, "\"damage\": " + std::string(100000, '[') + std::string(100000, ']'));
         }},
        {"invalid UTF-8", [](const std::string& t) { return WithMember(t, "\"damage\": \"\xff\xfe\""); }},
        {"truncation", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
    };
    return damages;
}

// The shipped data, one file damaged at a time, played by the real driver up to the menu.
class DamagedDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(testing_support::DataFolder(), data(), std::filesystem::copy_options::recursive);
    }
    std::filesystem::path data() const { return work.root() / "data"; }

    // Runs to the menu with `file` (a resource path) holding `text`; the file is restored after.
    testing_support::DriverRun Run(const std::string& file, const std::string& text) {
        const auto path = data() / (file + ".json");
        const std::string original = ReadAll(path);
        std::ofstream(path, std::ios::binary) << text;
        auto run = testing_support::RunDriver(
            "log on\nuntil scene Start 10\n",
            "--data '" + data().string() + "' --home '" + (work.root() / "home").string() + "'", work.root() / "run");
        std::ofstream(path, std::ios::binary) << original;
        return run;
    }

    // The lines of standard error that name `file`.
    static int LinesNaming(const std::string& err, const std::string& file) {
        int lines = 0;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) lines += line.find(file) != std::string::npos;
        return lines;
    }

    testing_support::TempFolder work;
};

TEST_F(DamagedDataTest, EachDamagedFileIsOneErrorAndTheGameGoesOnWithoutIt) {
    struct Kind {
        std::string file;
        int exitCode; // 0: the menu is reached without it; 1: the game stays on the splash
    };
    const std::vector<Kind> kinds = {
        {"Scenes/Start", 1},            // the menu itself is refused
        {"LoadingOnce/LoadingOnce", 1}, // the game's root: nothing can start without it
        {"Tips/Tips", 0},
        {"Data/AWM", 0},
    };
    for (const Kind& kind : kinds) {
        const std::string text = ReadAll(data() / (kind.file + ".json"));
        for (const Damage& damage : Damages()) {
            const auto run = Run(kind.file, damage.apply(text));
            EXPECT_EQ(run.exitCode, kind.exitCode) << kind.file << ", " << damage.name << ":\n" << run.err;
            EXPECT_EQ(LinesNaming(run.err, kind.file), 1) << kind.file << ", " << damage.name << ":\n" << run.err;
        }
    }
}

TEST_F(DamagedDataTest, ARootTemplateThatIncludesItselfIsOneError) {
    const std::string text = ReadAll(data() / "LoadingOnce/LoadingOnce.json");
    std::string damaged = WithMember(text, R"("children": [{"template": "LoadingOnce/LoadingOnce"}])");
    const auto run = Run("LoadingOnce/LoadingOnce", damaged);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(LinesNaming(run.err, "template \"LoadingOnce/LoadingOnce\" includes itself"), 1) << run.err;
}

} // namespace
