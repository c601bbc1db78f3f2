#pragma once

// Builds WAVE files in memory for the audio tests (header only; shared with the game's tests).

#include <cstdint>
#include <string>

namespace testing_support {

inline void PutU16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void PutU32(std::string& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

struct WavFormat {
    int channels = 1;
    int rate = 8000;
    int bits = 16;
    int encoding = 1; // PCM
};

// A "fmt " chunk.
inline std::string FmtChunk(const WavFormat& f) {
    std::string c = "fmt ";
    PutU32(c, 16);
    PutU16(c, static_cast<std::uint32_t>(f.encoding));
    PutU16(c, static_cast<std::uint32_t>(f.channels));
    PutU32(c, static_cast<std::uint32_t>(f.rate));
    PutU32(c, static_cast<std::uint32_t>(f.rate * f.channels * f.bits / 8));
    PutU16(c, static_cast<std::uint32_t>(f.channels * f.bits / 8));
    PutU16(c, static_cast<std::uint32_t>(f.bits));
    return c;
}

// Any chunk, padded to an even size.
inline std::string Chunk(const std::string& id, const std::string& body) {
    std::string c = id;
    PutU32(c, static_cast<std::uint32_t>(body.size()));
    c += body;
    if (body.size() % 2) c.push_back('\0');
    return c;
}

// A RIFF WAVE file around chunks.
inline std::string Riff(const std::string& chunks) {
    std::string out = "RIFF";
    PutU32(out, static_cast<std::uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

inline std::string Wav(const WavFormat& f, const std::string& data) { return Riff(FmtChunk(f) + Chunk("data", data)); }

// A silent 16-bit mono file of `seconds` at 1000 frames a second.
inline std::string SilentWav(double seconds) {
    const int frames = static_cast<int>(seconds * 1000 + 0.5);
    return Wav({1, 1000, 16, 1}, std::string(static_cast<size_t>(frames) * 2, '\0'));
}

} // namespace testing_support
