#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/object/Component.h"

namespace platform {
class Engine;
}

namespace desktop {

// A do-nothing component standing in for a type the game does not have yet, so that a scene
// whose code is still to come (a mission map) can be opened and looked at (--stand-ins). It
// takes the keys its data gives and ignores them.
class StandInComponent : public platform::Component {
public:
    StandInComponent(std::string type, std::set<std::string> keys) : type_(std::move(type)), keys_(std::move(keys)) {}

    const std::string& type() const { return type_; }
    void Load(platform::Fields& fields) override;

    // Registers stand-ins for the types the scene's data (with the templates it instances)
    // names and the engine lacks; returns their names. Throws DataError for a scene or
    // template file that cannot be read.
    static std::vector<std::string> RegisterMissing(platform::Engine& engine, const std::filesystem::path& dataDir,
                                                    const std::string& scene);

private:
    std::string type_;
    std::set<std::string> keys_;
};

} // namespace desktop
