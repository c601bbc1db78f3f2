#include "platform/object/SceneManager.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/DataError.h"
#include "platform/object/DataJson.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneBuilder.h"

namespace platform {
namespace {
constexpr float kProgressPerFrame = 0.3f;

nlohmann::json ParseSceneFile(const std::filesystem::path& file) {
    nlohmann::json data = ParseDataJson(Resources::ReadFile(file), file.string());
    if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array()) {
        throw DataError(file.string() + ": a scene file must be an object with an \"objects\" array");
    }
    return data;
}
} // namespace

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), active_(std::make_unique<Scene>("")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
}

SceneManager::~SceneManager() {
    // Objects go before the systems and the scheduler they may call.
    UnloadActive();
    auto roots = std::move(persistent_->roots_);
    for (auto& r : roots) engine_.DestroyNow(std::move(r));
}

const std::string& SceneManager::activeSceneName() const { return active_->name(); }

bool SceneManager::SceneExists(std::string_view name) const {
    return engine_.resources().Locate("Scenes/" + std::string(name), {".json"}).has_value();
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!SceneExists(name)) {
        Log::Error("no scene named \"" + std::string(name) + "\" (looked for Scenes/" + std::string(name) + ".json)");
        return false;
    }
    pendingName_ = name;
    hasPending_ = true;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto file = engine_.resources().Locate("Scenes/" + std::string(name), {".json"});
    if (!file) {
        Log::Error("no scene named \"" + std::string(name) + "\" (looked for Scenes/" + std::string(name) + ".json)");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    op->file_ = file->string();
    op->parsed_ = std::async(std::launch::async, [f = *file] { return ParseSceneFile(f); });
    async_ = op;
    return op;
}

void SceneManager::PollLoads() {
    if (!async_ || async_->ready_) return;
    AsyncOperation& op = *async_;
    // Progress advances by frames, not by the worker's speed, so runs repeat exactly; at 0.9
    // the frame waits for the worker if it is not done yet.
    op.framesLoading_++;
    const float p = std::min(0.9f, op.framesLoading_ * kProgressPerFrame);
    if (p < 0.9f) {
        op.progress_ = p;
        return;
    }
    try {
        op.data_ = op.parsed_.get();
    } catch (const std::exception& e) {
        Log::Error(std::string("loading scene \"") + op.sceneName_ + "\" failed: " + e.what());
        op.failed_ = true;
    }
    op.ready_ = true;
    op.progress_ = 0.9f;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    auto file = engine_.resources().Locate("Scenes/" + std::string(name), {".json"});
    if (!file) {
        Log::Error("no scene named \"" + std::string(name) + "\" (looked for Scenes/" + std::string(name) + ".json)");
        return false;
    }
    try {
        return Activate(std::string(name), ParseSceneFile(*file), file->string());
    } catch (const DataError& e) {
        Log::Error("loading scene \"" + std::string(name) + "\" failed: " + e.what());
        return false;
    }
}

bool SceneManager::LoadSceneFromData(const std::string& name, const nlohmann::json& data, const std::string& file) {
    return Activate(name, data, file.empty() ? name : file);
}

void SceneManager::ApplyPending() {
    if (async_ && async_->ready_ && async_->allowSceneActivation) {
        auto op = std::move(async_);
        if (!op->failed_) Activate(op->sceneName_, op->data_, op->file_);
        op->progress_ = 1;
        op->done_ = true;
        hasPending_ = false;
        return;
    }
    if (!hasPending_) return;
    hasPending_ = false;
    const std::string name = pendingName_;
    try {
        auto file = engine_.resources().Locate("Scenes/" + name, {".json"});
        if (!file) throw DataError("no scene named \"" + name + "\"");
        Activate(name, ParseSceneFile(*file), file->string());
    } catch (const DataError& e) {
        Log::Error(std::string("loading scene \"") + name + "\" failed: " + e.what());
    }
}

void SceneManager::UnloadActive() {
    // By index: a hook may create another system.
    for (size_t i = 0; i < engine_.systems_.size(); ++i) engine_.systems_[i]->OnSceneUnloading(*active_);
    auto roots = std::move(active_->roots_);
    active_->roots_.clear();
    engine_.TouchHierarchy();
    for (auto& r : roots) engine_.DestroyNow(std::move(r));
}

bool SceneManager::Activate(const std::string& name, const nlohmann::json& data, const std::string& file) {
    // Build into a scene of its own first, so a bad file leaves the current scene in place.
    auto scene = std::make_unique<Scene>(name);
    try {
        if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array()) {
            throw DataError(file + ": a scene file must be an object with an \"objects\" array");
        }
        SceneBuilder(engine_).Build(data["objects"], file, nullptr, scene.get());
    } catch (const DataError& e) {
        Log::Error(std::string("loading scene \"") + name + "\" failed: " + e.what());
        auto roots = std::move(scene->roots_);
        for (auto& r : roots) engine_.DestroyNow(std::move(r));
        return false;
    }
    UnloadActive();
    active_ = std::move(scene);
    engine_.TouchHierarchy();
    engine_.ActivateTrees(active_->roots());
    for (size_t i = 0; i < engine_.systems_.size(); ++i) engine_.systems_[i]->OnSceneLoaded(*active_);
    return true;
}

} // namespace platform
