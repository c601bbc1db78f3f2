#include "platform/audio/AudioClip.h"

#include <climits>
#include <optional>
#include <stdexcept>

#include "platform/object/DataError.h"
#include "platform/resources/Resources.h"

namespace platform {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t U16(std::string_view b, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint32_t U32(std::string_view b, size_t at) {
    return static_cast<std::uint32_t>(U16(b, at)) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}

struct Format {
    int channels;
    int frequency;
    int bits;
};

} // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFrom(const std::filesystem::path& file, std::string_view path) {
    return FromWav(Resources::ReadFile(file), path, file.string());
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string_view bytes, std::string_view path,
                                              const std::string& source) {
    auto fail = [&](const std::string& what) { return DataError(source + ": " + what); };
    if (bytes.size() < 12) {
        throw fail("truncated: " + std::to_string(bytes.size()) + " bytes cannot hold a WAVE header");
    }
    if (bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") throw fail("not a RIFF WAVE file");

    std::optional<Format> format;
    std::optional<std::string_view> data;
    size_t at = 12;
    while (!data && at + 8 <= bytes.size()) {
        const std::string id(bytes.substr(at, 4));
        const std::uint32_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        if (size > bytes.size() - body) {
            throw fail("truncated: the \"" + id + "\" chunk holds " + std::to_string(size) + " bytes but only " +
                       std::to_string(bytes.size() - body) + " follow");
        }
        if (id == "fmt ") {
            if (size < 16) throw fail("the \"fmt \" chunk is " + std::to_string(size) + " bytes, less than 16");
            std::uint16_t tag = U16(bytes, body);
            // The extensible header carries the real encoding in the first two bytes of its subformat.
            if (tag == kFormatExtensible && size >= 40) tag = U16(bytes, body + 24);
            const int channels = U16(bytes, body + 2);
            const std::uint32_t rate = U32(bytes, body + 4);
            const int blockAlign = U16(bytes, body + 12);
            const int bits = U16(bytes, body + 14);
            if (tag != kFormatPcm) {
                throw fail("unsupported format: encoding " + std::to_string(tag) + " (only PCM is read)");
            }
            if (channels != 1 && channels != 2) {
                throw fail("unsupported format: " + std::to_string(channels) + " channels (only mono and stereo)");
            }
            if (bits != 8 && bits != 16) {
                throw fail("unsupported format: " + std::to_string(bits) + "-bit samples (only 8 and 16-bit PCM)");
            }
            if (rate == 0 || rate > INT_MAX) throw fail("invalid sample rate " + std::to_string(rate));
            if (blockAlign != channels * bits / 8) {
                throw fail("frame size " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                           " channels of " + std::to_string(bits) + " bits");
            }
            format = Format{channels, static_cast<int>(rate), bits};
        } else if (id == "data") {
            if (!format) throw fail("the \"data\" chunk comes before the \"fmt \" chunk");
            data = bytes.substr(body, size);
        }
        at = body + size + (size & 1); // chunks are padded to an even size
    }
    if (!format) throw fail("no \"fmt \" chunk");
    if (!data) throw fail("no \"data\" chunk");

    const size_t frameBytes = static_cast<size_t>(format->channels * format->bits / 8);
    if (data->size() % frameBytes != 0) {
        throw fail("truncated: the data ends inside a sample frame (" + std::to_string(data->size()) +
                   " bytes, frames of " + std::to_string(frameBytes) + ")");
    }
    if (data->size() / frameBytes > static_cast<size_t>(INT_MAX)) throw fail("too long");

    std::vector<std::int16_t> pcm;
    if (format->bits == 8) {
        pcm.reserve(data->size());
        for (const char c : *data)
            pcm.push_back(static_cast<std::int16_t>((static_cast<unsigned char>(c) - 128) * 256));
    } else {
        pcm.reserve(data->size() / 2);
        for (size_t i = 0; i < data->size(); i += 2) pcm.push_back(static_cast<std::int16_t>(U16(*data, i)));
    }
    return std::make_shared<AudioClip>(std::string(path), format->channels, format->frequency, std::move(pcm));
}

AudioClip::AudioClip(std::string path, int channels, int frequency, std::vector<std::int16_t> pcm)
    : path_(std::move(path)), channels_(channels), frequency_(frequency), pcm_(std::move(pcm)) {
    if (channels_ < 1 || frequency_ < 1 || pcm_.size() % static_cast<size_t>(channels_) != 0) {
        throw std::invalid_argument("AudioClip \"" + path_ + "\": needs channels and a rate above 0 and whole frames");
    }
    const size_t slash = path_.rfind('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    frames_ = static_cast<int>(pcm_.size() / static_cast<size_t>(channels_));
    length_ = static_cast<float>(static_cast<double>(frames_) / frequency_);
}

} // namespace platform
