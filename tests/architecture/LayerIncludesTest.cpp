// The layers of the code, as the folders under src/ show them, lowest first. A file may include
// its own layer and the ones below it; anything else points up or sideways.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// The layers, lowest first: each may include its own and the ones before it. The engine's kits
// (first-person play, soldiers, ragdolls, pools) sit on the engine, which knows nothing of them.
const std::vector<std::string> kOrder = {"platform", "platform/kits", "core",    "online",
                                         "ads",      "menus",         "mission", "app/host"};
// The front ends stand on the host and know nothing of each other.
const std::vector<std::string> kFrontEnds = {"app/headless", "app/desktop"};

// Each layer with the layers it may include besides itself.
std::map<std::string, std::vector<std::string>> MayInclude() {
    std::map<std::string, std::vector<std::string>> may;
    for (std::size_t i = 0; i < kOrder.size(); ++i) may[kOrder[i]].assign(kOrder.begin(), kOrder.begin() + i);
    for (const auto& front : kFrontEnds) may[front] = kOrder;
    return may;
}
const std::map<std::string, std::vector<std::string>> kMayInclude = MayInclude();

// The layer a path under src/ belongs to ("" for none).
std::string LayerOf(const std::string& path) {
    std::string best;
    for (const auto& [layer, _] : kMayInclude)
        if ((path == layer || path.rfind(layer + "/", 0) == 0) && layer.size() > best.size()) best = layer;
    return best;
}

// Every quoted include that crosses the layers the wrong way, as "file:line -> include".
std::vector<std::string> WrongIncludes(const fs::path& src) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> wrong;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        const std::string from = LayerOf(file);
        if (from.empty()) continue;
        const auto& allowed = kMayInclude.at(from);
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string to = LayerOf(m[1].str());
            if (to.empty() || to == from || std::find(allowed.begin(), allowed.end(), to) != allowed.end()) continue;
            wrong.push_back(file + ":" + std::to_string(number) + " -> " + m[1].str());
        }
    }
    std::sort(wrong.begin(), wrong.end());
    return wrong;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

TEST(LayerIncludesTest, NoFileIncludesALayerAboveOrBesideItsOwn) {
    const auto wrong = WrongIncludes(testing_support::TestSources().parent_path() / "src");
    EXPECT_TRUE(wrong.empty()) << Lines(wrong);
}

TEST(LayerIncludesTest, APlantedIncludeIsNamed) {
    testing_support::TempFolder tree;
    tree.Write("core/save/Store.cpp", "#include \"core/save/Store.h\"\n#include \"platform/log/Log.h\"\n");
    tree.Write("mission/Manager.cpp", "#include \"menus/settings/Setting.h\"\n#include <vector>\n");
    tree.Write("core/ui/Window.h", "#pragma once\n\n  #include \"mission/hud/Plane.h\"\n");
    tree.Write("platform/object/Thing.h", "#include \"core/events/Bus.h\"\n#include \"platform/kits/fps/Player.h\"\n");
    tree.Write("platform/kits/ai/Soldier.cpp", "#include \"platform/object/Thing.h\"\n");
    tree.Write("app/desktop/App.cpp", "#include \"app/host/Host.h\"\n#include \"app/headless/Driver.h\"\n");

    EXPECT_EQ(WrongIncludes(tree.root()), (std::vector<std::string>{
                                              "app/desktop/App.cpp:2 -> app/headless/Driver.h",
                                              "core/ui/Window.h:3 -> mission/hud/Plane.h",
                                              "platform/object/Thing.h:1 -> core/events/Bus.h",
                                              "platform/object/Thing.h:2 -> platform/kits/fps/Player.h",
                                          }));
}

} // namespace
