#include "platform/audio/Audio.h"

#include <stdexcept>

#include "platform/audio/RecordingAudioBackend.h"

namespace platform {

Audio::Audio(Engine& engine) : EngineSystem(engine) {
    auto recorder = std::make_unique<RecordingAudioBackend>();
    recorder_ = recorder.get();
    backend_ = std::move(recorder);
}

Audio::~Audio() = default;

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) throw std::invalid_argument("Audio::SetBackend: no back end given");
    recorder_ = dynamic_cast<RecordingAudioBackend*>(backend.get());
    backend_ = std::move(backend);
}

std::vector<std::string> Audio::TakePlayed() {
    return recorder_ ? recorder_->TakePlayed() : std::vector<std::string>{};
}

} // namespace platform
