#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A sound: PCM samples with their channel count and rate. Loaded from RIFF WAVE files (8-bit
// unsigned or 16-bit signed PCM, mono or stereo, any rate); the samples are kept as interleaved
// signed 16-bit values for the front end's mixer.
class AudioClip {
public:
    static constexpr std::string_view kExtensions[] = {".wav"};
    // Throws DataError naming the file and what is wrong with it.
    static std::shared_ptr<AudioClip> LoadFrom(const std::filesystem::path& file, std::string_view path);
    // Reads a WAVE file held in memory; `source` names it in errors.
    static std::shared_ptr<AudioClip> FromWav(std::string_view bytes, std::string_view path, const std::string& source);

    // A clip from samples made in code; `pcm` holds whole frames (channels values each).
    AudioClip(std::string path, int channels, int frequency, std::vector<std::int16_t> pcm);

    // The resource path without extension ("Music/WinSound") and its last element ("WinSound").
    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }                  // sample frames per second
    int frames() const { return frames_; }                        // sample frames (one value per channel)
    float length() const { return length_; }                      // seconds
    const std::vector<std::int16_t>& pcm() const { return pcm_; } // interleaved by channel

private:
    std::string path_;
    std::string name_;
    int channels_;
    int frequency_;
    int frames_;
    float length_;
    std::vector<std::int16_t> pcm_;
};

} // namespace platform
