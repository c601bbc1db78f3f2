#pragma once

#include <future>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class Engine;
class Scene;

// A scene loading in the background. Its progress runs from 0 to 0.9 while the scene file is
// read; at 0.9 the scene waits until activation is allowed, then replaces the current scene at
// the end of that frame (progress 1, done).
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string sceneName_;
    std::string file_;
    std::future<nlohmann::json> parsed_;
    nlohmann::json data_;
    bool ready_ = false;
    bool failed_ = false;
    int framesLoading_ = 0;
    float progress_ = 0;
    bool done_ = false;
};

// Scenes by name from the scene files "Scenes/<name>.json" of the data folder:
//   { "objects": [ { ...object... }, ... ] }   (objects as in a template file)
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    Scene& activeScene() { return *active_; }
    const std::string& activeSceneName() const;
    // The objects kept across scene loads.
    Scene& persistentScene() { return *persistent_; }
    bool SceneExists(std::string_view name) const;

    // Replaces the active scene at the end of this frame. False (and an error logged) when no
    // scene has that name.
    bool LoadScene(std::string_view name);
    // Reads the scene in the background; nullptr (and an error logged) when no scene has that name.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Reads and activates a scene at once, replacing the active one (the front end's first scene).
    bool LoadSceneNow(std::string_view name);
    // Builds a scene from data now and makes it the active one (tests, tools).
    bool LoadSceneFromData(const std::string& name, const nlohmann::json& data, const std::string& file = "");

    // Called by the engine: background progress before the Updates, activation at the end.
    void PollLoads();
    void ApplyPending();

private:
    bool Activate(const std::string& name, const nlohmann::json& data, const std::string& file);
    void UnloadActive();

    Engine& engine_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pendingName_;
    bool hasPending_ = false;
    std::shared_ptr<AsyncOperation> async_;
};

} // namespace platform
