#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/EngineSystem.h"

namespace platform {

class RecordingAudioBackend;

// The engine's audio system (Engine::Get<Audio>()): owns the back end that audio sources play
// through. It starts with a RecordingAudioBackend; the desktop front end installs its mixer
// before anything plays.
class Audio : public EngineSystem {
public:
    explicit Audio(Engine& engine);
    ~Audio() override;

    AudioBackend& backend() { return *backend_; }
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The recording back end, or nullptr when another one is installed.
    RecordingAudioBackend* recorder() { return recorder_; }
    // The clip names heard since the last call (what the driver's `print audio` shows); always
    // empty with a back end other than the recorder.
    std::vector<std::string> TakePlayed();

    // A new id for an audio source.
    AudioSourceId NewSourceId() { return nextSourceId_++; }

private:
    std::unique_ptr<AudioBackend> backend_;
    RecordingAudioBackend* recorder_ = nullptr;
    AudioSourceId nextSourceId_ = 1;
};

} // namespace platform
