// The SDL_mixer back end's channels: a voice per source, one-shots on channels of their own,
// volumes, pauses, stops and releases, more channels when they run out. The clips are a minute
// long, so nothing ends while a test looks.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "app/desktop/MixerAudioBackend.h"
#include "platform/audio/AudioClip.h"

using desktop::MixerAudioBackend;
using platform::AudioClip;

namespace {

std::shared_ptr<const AudioClip> Tone(int channels, int frequency, double seconds = 60) {
    std::vector<std::int16_t> pcm(static_cast<size_t>(seconds * frequency) * static_cast<size_t>(channels));
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::int16_t>((i / 20) % 2 ? 3000 : -3000);
    return std::make_shared<AudioClip>("Test/Tone", channels, frequency, std::move(pcm));
}

class MixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            GTEST_SKIP() << "no audio device (set SDL_AUDIODRIVER=dummy): " << SDL_GetError();
        }
        open_ = true;
        mixer = std::make_unique<MixerAudioBackend>();
    }
    void TearDown() override {
        mixer.reset();
        if (open_) Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // The volumes of the channels playing, lowest first.
    static std::vector<int> Volumes() {
        std::vector<int> v;
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
            if (Mix_Playing(ch)) v.push_back(Mix_Volume(ch, -1));
        }
        std::sort(v.begin(), v.end());
        return v;
    }
    static int Paused() { return Mix_Paused(-1); }

    std::unique_ptr<MixerAudioBackend> mixer;
    std::shared_ptr<const AudioClip> clip = Tone(1, 22050);

private:
    bool open_ = false;
};

TEST_F(MixerAudioBackendTest, AVoicePerSourceAndOneShotsOverIt) {
    mixer->Play(1, clip, 1, false);
    mixer->Play(1, clip, 1, true); // replaces the voice
    EXPECT_EQ(mixer->playingChannels(), 1);
    mixer->PlayOneShot(1, clip, 1, 1);
    mixer->PlayOneShot(1, clip, 1, 1); // one-shots overlap
    mixer->Play(2, clip, 1, false);
    EXPECT_EQ(mixer->playingChannels(), 4);
    mixer->Play(1, clip, 1, false); // a new clip on the voice leaves the one-shots playing
    EXPECT_EQ(mixer->playingChannels(), 4);
    mixer->Stop(1); // the voice and its one-shots
    EXPECT_EQ(mixer->playingChannels(), 1);
    mixer->Release(2);
    EXPECT_EQ(mixer->playingChannels(), 0);
    mixer->Update();
    EXPECT_EQ(mixer->playingChannels(), 0);
}

TEST_F(MixerAudioBackendTest, VolumesFollowTheSourceAndScaleOneShots) {
    mixer->Play(1, clip, 0.5f, false);
    mixer->PlayOneShot(1, clip, 0.5f, 0.5f);
    EXPECT_EQ(Volumes(), (std::vector<int>{32, 64}));
    mixer->SetVolume(1, 1);
    EXPECT_EQ(Volumes(), (std::vector<int>{64, 128}));
    mixer->SetVolume(1, 0); // a muted source keeps playing, silently
    EXPECT_EQ(Volumes(), (std::vector<int>{0, 0}));
    mixer->SetVolume(1, 7); // out of range: as loud as it goes
    EXPECT_EQ(Volumes(), (std::vector<int>{64, 128}));
}

TEST_F(MixerAudioBackendTest, PausingHoldsTheVoiceAndItsOneShotsOnly) {
    mixer->Play(1, clip, 1, true);
    mixer->PlayOneShot(1, clip, 1, 1);
    mixer->Play(2, clip, 1, false);
    mixer->SetPaused(1, true);
    EXPECT_EQ(Paused(), 2);
    mixer->PlayOneShot(1, clip, 1, 1); // starts held, like the rest of its source
    EXPECT_EQ(Paused(), 3);
    mixer->SetPaused(1, false);
    EXPECT_EQ(Paused(), 0);
    EXPECT_EQ(mixer->playingChannels(), 4);
    mixer->SetPaused(2, true);
    mixer->Stop(2); // a stop ends the pause too
    mixer->Play(2, clip, 1, false);
    EXPECT_EQ(Paused(), 0);
}

TEST_F(MixerAudioBackendTest, ChannelsGrowWhenTheyRunOut) {
    for (int i = 0; i < 50; ++i) mixer->PlayOneShot(1, clip, 1, 1);
    EXPECT_EQ(mixer->playingChannels(), 50);
    EXPECT_GE(Mix_AllocateChannels(-1), 50);
}

TEST_F(MixerAudioBackendTest, ClipsOfAnyRateAndChannelsPlayAndEmptyOnesDoNot) {
    mixer->PlayOneShot(1, Tone(2, 44100), 1, 1);
    mixer->PlayOneShot(1, Tone(1, 8000), 1, 1);
    mixer->PlayOneShot(1, Tone(2, 11025), 1, 1);
    EXPECT_EQ(mixer->playingChannels(), 3);
    mixer->PlayOneShot(1, std::make_shared<AudioClip>("Test/Empty", 1, 22050, std::vector<std::int16_t>{}), 1, 1);
    mixer->Play(2, nullptr, 1, false);
    EXPECT_EQ(mixer->playingChannels(), 3);
}

TEST_F(MixerAudioBackendTest, AClipLetGoWhilePlayingPlaysOn) {
    auto shortLived = Tone(1, 22050);
    mixer->PlayOneShot(1, shortLived, 1, 1);
    shortLived.reset();
    mixer->Update();
    EXPECT_EQ(mixer->playingChannels(), 1);
    // The same clip again is made once: a second play does not convert it anew (it plays).
    mixer->PlayOneShot(1, clip, 1, 1);
    mixer->PlayOneShot(1, clip, 1, 1);
    EXPECT_EQ(mixer->playingChannels(), 3);
}

} // namespace
