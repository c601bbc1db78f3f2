#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavBytes.h"
#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"
#include "support/TestEngine.h"

using namespace platform;
using namespace testing_support;

namespace {

std::string Samples16(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    return out;
}

// The extensible header that some writers use, here carrying 16-bit stereo PCM.
std::string ExtensibleFmt() {
    std::string body;
    PutU16(body, 0xFFFE);
    PutU16(body, 2);
    PutU32(body, 8000);
    PutU32(body, 8000 * 4);
    PutU16(body, 4);
    PutU16(body, 16);
    PutU16(body, 22); // extension size
    PutU16(body, 16); // valid bits
    PutU32(body, 3);  // front left and right
    PutU16(body, 1);  // the subformat's encoding: PCM
    body += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    return Chunk("fmt ", body);
}

class AudioClipTest : public ::testing::Test {
protected:
    TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
};

TEST_F(AudioClipTest, ReadsPcmFiles) {
    struct Case {
        const char* label;
        std::string file;
        int channels;
        int frequency;
        int frames;
        std::vector<std::int16_t> pcm;
    };
    const std::string list = Chunk("LIST", "INFOx"); // an odd-sized chunk to skip, with its pad byte
    const std::vector<Case> cases = {
        {"mono16", Wav({1, 8000, 16}, Samples16({0, 1000, -1000, 32767})), 1, 8000, 4, {0, 1000, -1000, 32767}},
        {"stereo16", Wav({2, 44100, 16}, Samples16({1, -1, 2, -2})), 2, 44100, 2, {1, -1, 2, -2}},
        {"mono8", Wav({1, 11025, 8}, std::string("\x00\x80\xFF", 3)), 1, 11025, 3, {-32768, 0, 32512}},
        {"stereo8", Wav({2, 22050, 8}, std::string("\x80\x81", 2)), 2, 22050, 1, {0, 256}},
        {"extraChunks", Riff(list + FmtChunk({1, 8000, 16}) + list + Chunk("data", Samples16({7}))), 1, 8000, 1, {7}},
        {"empty", Wav({1, 8000, 16}, ""), 1, 8000, 0, {}},
        {"extensible", Riff(ExtensibleFmt() + Chunk("data", Samples16({5, -5}))), 2, 8000, 1, {5, -5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        data.Write(std::string("Music/") + c.label + ".wav", c.file);
        auto clip = engine.resources().Load<AudioClip>(std::string("Music/") + c.label);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), c.label);
        EXPECT_EQ(clip->path(), std::string("Music/") + c.label);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_EQ(clip->frames(), c.frames);
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / c.frequency);
        EXPECT_EQ(clip->pcm(), c.pcm);
    }
}

TEST_F(AudioClipTest, MalformedFilesNameTheFileAndTheFault) {
    struct Case {
        const char* label;
        std::string file;
        const char* problem;
    };
    const std::string fmt = FmtChunk({1, 8000, 16});
    std::string shortData = Wav({1, 8000, 16}, Samples16({1, 2, 3, 4}));
    shortData.resize(shortData.size() - 3);
    const std::vector<Case> cases = {
        {"tiny", "RIFF", "truncated: 4 bytes"},
        {"cutHeader", Riff(fmt).substr(0, 24), "truncated: the \"fmt \" chunk holds 16 bytes but only 4 follow"},
        {"cutData", shortData, "truncated: the \"data\" chunk holds 8 bytes but only 5 follow"},
        {"halfFrame", Wav({2, 8000, 16}, Samples16({1, 2, 3})), "the data ends inside a sample frame"},
        {"notRiff", "RIFX" + Riff(fmt).substr(4), "not a RIFF WAVE file"},
        {"notWave", Riff(fmt).replace(8, 4, "AVI "), "not a RIFF WAVE file"},
        {"float", Wav({1, 8000, 32, 3}, Samples16({0, 0})), "unsupported format: encoding 3"},
        {"24bit", Wav({1, 8000, 24}, std::string(3, '\0')), "unsupported format: 24-bit samples"},
        {"surround", Wav({6, 8000, 16}, std::string(12, '\0')), "unsupported format: 6 channels"},
        {"noRate", Wav({1, 0, 16}, ""), "invalid sample rate 0"},
        {"noFmt", Riff(Chunk("junk", "ab")), "no \"fmt \" chunk"},
        {"noData", Riff(fmt), "no \"data\" chunk"},
        {"dataFirst", Riff(Chunk("data", "ab") + fmt), "the \"data\" chunk comes before the \"fmt \" chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        data.Write(std::string("Bad/") + c.label + ".wav", c.file);
        try {
            engine.resources().Load<AudioClip>(std::string("Bad/") + c.label);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(std::string(c.label) + ".wav"), std::string::npos) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
    }
}

TEST_F(AudioClipTest, FoldersListOnlyWaveItems) {
    data.Write("Music/B.wav", SilentWav(0.1));
    data.Write("Music/A.wav", SilentWav(0.2));
    data.Write("Music/notes.txt", "not a sound");
    auto clips = engine.resources().LoadAll<AudioClip>("Music");
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->name(), "A");
    EXPECT_FLOAT_EQ(clips[0]->length(), 0.2f);
    EXPECT_EQ(clips[1]->name(), "B");
}

} // namespace
