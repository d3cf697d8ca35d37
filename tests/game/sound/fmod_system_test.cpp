/*
 * Tests the korv::fmod sound wrapper against SDL_mixer on SDL's dummy audio driver, which plays
 * into nothing. The fixture creates one System with four channels before each test and releases it
 * after, and the tests check the wrapper's results against SDL_mixer's own state
 * (Mix_PlayingMusic, Mix_PausedMusic). Only one initialised system may hold the output at a time,
 * so a second system can only start once the first is released. To show that a MIDI stream really
 * sounds, a post-mix callback on the audio thread counts mixed and non-zero bytes in two atomics,
 * which output_becomes_loud polls.
 */
#include "game/sound/fmod_system.h"

#include "tests/game/sound/sound_test_support.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <thread>

namespace korv::fmod {
namespace {

using test::AudioDriver;
using test::not_audio_midi;
using test::note_midi;
using test::tone_wav;

// A system initialised on the dummy output, released at the end of the test.
class FmodSystemTest : public testing::Test {
protected:
  // The driver member is constructed with the fixture, before SetUp runs, so has_output is true
  // here because the dummy output was chosen. The four channels are what PlayingNeedsAFreeChannel
  // fills.
  void SetUp() override {
    ASSERT_EQ(system_create(&m_system), Result::OK);
    ASSERT_EQ(m_system->init(4, INIT_3D_RIGHTHANDED), Result::OK);
    ASSERT_TRUE(m_system->has_output());
  }
  void TearDown() override {
    // InitialisingTwiceOrASecondSystemIsRefused points m_system at its second system after
    // releasing the first, so whichever system this pointer names at the end is the one released
    // here.
    if (m_system) {
      EXPECT_EQ(m_system->release(), Result::OK);
    }
  }

  // CREATESTREAM is required: CreateSoundRefusals shows that leaving it out gives ERR_UNSUPPORTED.
  // On failure the result is also checked, and the returned pointer is null, so callers assert on
  // it.
  Sound* make_sound(const std::string& file = tone_wav()) {
    Sound* sound = nullptr;
    EXPECT_EQ(m_system->create_sound(file.c_str(), CREATESTREAM | LOOP_NORMAL | MODE_2D, &sound), Result::OK);
    return sound;
  }

  // Declared before m_system, so it is destroyed after TearDown and the previous SDL_AUDIODRIVER
  // value comes back only once the system is released.
  AudioDriver m_driver{"dummy"};
  System* m_system = nullptr;
};

TEST(FmodResultTest, EveryResultHasItsOwnMessage) {
  const std::vector<Result> results = {
      Result::OK,
      Result::ERR_INITIALIZED,
      Result::ERR_UNINITIALIZED,
      Result::ERR_OUTPUT_IN_USE,
      Result::ERR_INVALID_PARAM,
      Result::ERR_INVALID_HANDLE,
      Result::ERR_FILE_NOTFOUND,
      Result::ERR_FORMAT,
      Result::ERR_UNSUPPORTED,
      Result::ERR_CHANNEL_ALLOC,
      Result::ERR_PLAYBACK,
  };
  std::set<std::string> messages;
  for (Result r : results) {
    const std::string message = error_string(r);
    EXPECT_FALSE(message.empty());
    messages.insert(message);
  }
  // The set drops duplicates, so equal sizes mean no two of the 11 results share a message. Any
  // value outside the enum, such as 99, gets the fallback text.
  EXPECT_EQ(messages.size(), results.size());
  EXPECT_EQ(std::string(error_string(static_cast<Result>(99))), "Unknown sound library result.");
}

TEST_F(FmodSystemTest, InitialisingTwiceOrASecondSystemIsRefused) {
  EXPECT_EQ(m_system->init(4, INIT_NORMAL), Result::ERR_INITIALIZED);

  System* other = nullptr;
  ASSERT_EQ(system_create(&other), Result::OK);
  // A zero channel count is refused before the output is checked, so ERR_INVALID_PARAM comes back
  // even though the output is held.
  EXPECT_EQ(other->init(0, INIT_NORMAL), Result::ERR_INVALID_PARAM);
  EXPECT_EQ(other->init(4, INIT_NORMAL), Result::ERR_OUTPUT_IN_USE);
  // Once the holder is released the output is free again.
  EXPECT_EQ(m_system->release(), Result::OK);
  // The first system is already released and must not be released again, so the fixture pointer
  // takes over the second one for TearDown.
  m_system = other;
  EXPECT_EQ(m_system->init(4, INIT_NORMAL), Result::OK);
}

TEST_F(FmodSystemTest, CreateSoundRefusals) {
  struct Case {
    const char* name;
    std::string file;
    Mode mode;
    Result expected;
  };
  const std::vector<Case> cases = {
      {"missing file", note_midi() + ".missing", CREATESTREAM | LOOP_NORMAL, Result::ERR_FILE_NOTFOUND},
      {"a directory", test::data_dir().string(), CREATESTREAM | LOOP_NORMAL, Result::ERR_FILE_NOTFOUND},
      {"not audio", not_audio_midi(), CREATESTREAM | LOOP_NORMAL, Result::ERR_FORMAT},
      {"not a stream", note_midi(), LOOP_NORMAL | MODE_2D, Result::ERR_UNSUPPORTED},
  };
  for (const Case& c : cases) {
    Sound* sound = nullptr;
    // Each refusal leaves the out pointer null, and sound_count below stays 0, so nothing
    // half-made is kept. A directory counts as not found.
    EXPECT_EQ(m_system->create_sound(c.file.c_str(), c.mode, &sound), c.expected) << c.name;
    EXPECT_EQ(sound, nullptr) << c.name;
  }
  EXPECT_EQ(m_system->sound_count(), 0);

  System* fresh = nullptr;
  ASSERT_EQ(system_create(&fresh), Result::OK);
  Sound* sound = nullptr;
  // An uninitialised system refuses to make sounds. The fixture does not track it, so it is
  // released here.
  EXPECT_EQ(fresh->create_sound(note_midi().c_str(), CREATESTREAM, &sound), Result::ERR_UNINITIALIZED);
  EXPECT_EQ(fresh->release(), Result::OK);
}

TEST_F(FmodSystemTest, DistancesAreStoredAndBadOnesRefused) {
  Sound* sound = make_sound();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->set_3d_min_max_distance(1.0f, 10000.0f), Result::OK);

  const std::vector<std::pair<float, float>> bad = {
      {-1.0f, 10.0f}, {5.0f, 4.0f}, {NAN, 10.0f}, {1.0f, NAN}, {1.0f, INFINITY}};
  // Refused pairs are a negative minimum, a minimum above the maximum, NaN in either place, and an
  // infinite maximum. The get below shows that refused calls left the stored 1 and 10000
  // unchanged.
  for (const auto& [minDistance, maxDistance] : bad) {
    EXPECT_EQ(sound->set_3d_min_max_distance(minDistance, maxDistance), Result::ERR_INVALID_PARAM)
        << minDistance << " " << maxDistance;
  }
  float minDistance = 0.0f, maxDistance = 0.0f;
  EXPECT_EQ(sound->get_3d_min_max_distance(&minDistance, &maxDistance), Result::OK);
  EXPECT_EQ(minDistance, 1.0f);
  EXPECT_EQ(maxDistance, 10000.0f);
}

// Counts the output bytes the audio thread mixes, and those that are not silence.
std::atomic<long> g_mixedBytes{0};
std::atomic<long> g_loudBytes{0};
// Runs on the audio thread as SDL_mixer's post-mix hook, after each buffer is mixed. A byte counts
// as loud when it is non-zero. The totals are atomics because the test thread reads them while
// this writes.
void count_output_bytes(void*, Uint8* stream, int length) {
  long loud = 0;
  for (int i = 0; i < length; ++i)
    loud += stream[i] != 0;
  g_loudBytes += loud;
  g_mixedBytes += length;
}

// Whether the output carries sound within the next seconds of audio it mixes. The wait is measured in
// mixed audio, not in time: on a busy machine the audio thread may be scheduled late and mix slowly,
// which says nothing about the stream. The wall-clock limit only ends the wait if the output stalls.
testing::AssertionResult output_becomes_loud() {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels)) return testing::AssertionFailure() << "the output is not open";
  // The low byte of an SDL audio format is its bits per sample. For example, 44100 Hz, 2 channels
  // and 16 bits give 44100 × 2 × 2 = 176400 bytes a second, so enough is 529200.
  const long bytesPerSecond = static_cast<long>(frequency) * channels * ((format & 0xFF) / 8);
  const long enough = 3 * bytesPerSecond;

  // Reset so that bytes mixed before this call do not count.
  g_mixedBytes = 0;
  g_loudBytes = 0;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  // Stops at the first loud byte, after three seconds' worth of mixed audio, or at the two-minute
  // wall-clock limit, whichever comes first.
  while (g_loudBytes == 0 && g_mixedBytes < enough && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (g_loudBytes > 0) return testing::AssertionSuccess();
  // Fewer than enough bytes means the limit ended the wait, so the output stalled rather than
  // played silence.
  if (g_mixedBytes < enough) {
    return testing::AssertionFailure() << "the output stalled after mixing " << g_mixedBytes << " bytes";
  }
  return testing::AssertionFailure() << "the MIDI stream never reached the output: " << g_mixedBytes
                                     << " bytes mixed, all silent";
}

TEST_F(FmodSystemTest, AChannelStartsPausedPlaysWhenUnpausedAndStops) {
  Sound* sound = make_sound(note_midi());
  ASSERT_NE(sound, nullptr);
  Channel* channel = nullptr;
  // Starting paused does not start SDL_mixer's music yet.
  ASSERT_EQ(m_system->play_sound(CHANNEL_FREE, sound, true, &channel), Result::OK);
  ASSERT_NE(channel, nullptr);
  bool paused = false;
  EXPECT_EQ(channel->get_paused(&paused), Result::OK);
  EXPECT_TRUE(paused);
  EXPECT_EQ(Mix_PlayingMusic(), 0);

  // Installed before unpausing so the first mixed buffers are counted.
  Mix_SetPostMix(count_output_bytes, nullptr);
  EXPECT_EQ(channel->set_paused(false), Result::OK);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_TRUE(output_becomes_loud());

  EXPECT_EQ(channel->set_paused(true), Result::OK);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  EXPECT_EQ(channel->set_paused(false), Result::OK);
  EXPECT_EQ(Mix_PausedMusic(), 0);

  EXPECT_EQ(channel->stop(), Result::OK);
  // Removed before the checks below so the hook stops writing the global counters once this test
  // ends.
  Mix_SetPostMix(nullptr, nullptr);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(m_system->playing_channel_count(), 0);
  // The handle reports itself invalid once stopped.
  EXPECT_EQ(channel->stop(), Result::ERR_INVALID_HANDLE);
  EXPECT_EQ(channel->set_paused(false), Result::ERR_INVALID_HANDLE);
  EXPECT_EQ(channel->get_paused(&paused), Result::ERR_INVALID_HANDLE);
}

TEST_F(FmodSystemTest, PlayingNeedsAFreeChannel) {
  Sound* sound = make_sound();
  ASSERT_NE(sound, nullptr);
  std::vector<Channel*> channels(4);
  for (Channel*& c : channels) {
    ASSERT_EQ(m_system->play_sound(CHANNEL_FREE, sound, true, &c), Result::OK);
  }
  Channel* extra = nullptr;
  // All four channels from init(4) are taken even though they are paused, so a fifth is refused
  // and the out pointer stays null.
  EXPECT_EQ(m_system->play_sound(CHANNEL_FREE, sound, true, &extra), Result::ERR_CHANNEL_ALLOC);
  EXPECT_EQ(extra, nullptr);
  // Only CHANNEL_FREE is shown to be accepted as the channel index. Index 0 is refused, and so is
  // a null sound.
  EXPECT_EQ(m_system->play_sound(0, sound, true, &extra), Result::ERR_INVALID_PARAM);
  EXPECT_EQ(m_system->play_sound(CHANNEL_FREE, nullptr, true, &extra), Result::ERR_INVALID_HANDLE);

  EXPECT_EQ(channels[2]->stop(), Result::OK);
  // Stopping one channel frees its slot, so the count returns to four.
  EXPECT_EQ(m_system->play_sound(CHANNEL_FREE, sound, true, &extra), Result::OK);
  EXPECT_EQ(m_system->playing_channel_count(), 4);
}

TEST_F(FmodSystemTest, TheLastStartedChannelOwnsTheStream) {
  Sound* first = make_sound();
  Sound* second = make_sound();
  Channel* a = nullptr;
  Channel* b = nullptr;
  // Both channels start unpaused and SDL_mixer plays one music at a time, so b's stream replaces
  // a's.
  ASSERT_EQ(m_system->play_sound(CHANNEL_FREE, first, false, &a), Result::OK);
  ASSERT_EQ(m_system->play_sound(CHANNEL_FREE, second, false, &b), Result::OK);
  // Stopping the channel that lost the stream leaves the other one sounding.
  EXPECT_EQ(a->stop(), Result::OK);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(b->stop(), Result::OK);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(FmodSystemTest, ReleasingASoundStopsItsChannels) {
  Sound* kept = make_sound();
  Sound* released = make_sound();
  Channel* keptChannel = nullptr;
  Channel* releasedChannel = nullptr;
  ASSERT_EQ(m_system->play_sound(CHANNEL_FREE, kept, true, &keptChannel), Result::OK);
  ASSERT_EQ(m_system->play_sound(CHANNEL_FREE, released, false, &releasedChannel), Result::OK);
  EXPECT_EQ(m_system->sound_count(), 2);

  // Releasing a sound stops its playing channel, ending the music, and leaves the other sound's
  // paused channel valid. The released pointer is then refused by play_sound.
  EXPECT_EQ(released->release(), Result::OK);
  EXPECT_EQ(m_system->sound_count(), 1);
  EXPECT_EQ(m_system->playing_channel_count(), 1);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(releasedChannel->stop(), Result::ERR_INVALID_HANDLE);
  bool paused = false;
  EXPECT_EQ(keptChannel->get_paused(&paused), Result::OK);
  EXPECT_EQ(m_system->play_sound(CHANNEL_FREE, released, true, &releasedChannel), Result::ERR_INVALID_HANDLE);
}

TEST(FmodSystemSilentTest, WithoutAnAudioDeviceEverythingWorksSilently) {
  // An unknown driver name means no audio device. init still succeeds, but has_output is false.
  AudioDriver driver("no-such-audio-driver");
  System* system = nullptr;
  ASSERT_EQ(system_create(&system), Result::OK);
  ASSERT_EQ(system->init(2, INIT_3D_RIGHTHANDED), Result::OK);
  EXPECT_FALSE(system->has_output());

  Sound* sound = nullptr;
  const std::string missing = note_midi() + ".missing";
  // File checks still run without an output, and the pause state is tracked on the channel itself.
  // Nothing here is fixture-managed, so every object is released by hand.
  EXPECT_EQ(system->create_sound(missing.c_str(), CREATESTREAM, &sound), Result::ERR_FILE_NOTFOUND);
  ASSERT_EQ(system->create_sound(note_midi().c_str(), CREATESTREAM | LOOP_NORMAL, &sound), Result::OK);
  Channel* channel = nullptr;
  ASSERT_EQ(system->play_sound(CHANNEL_FREE, sound, true, &channel), Result::OK);
  EXPECT_EQ(channel->set_paused(false), Result::OK);
  bool paused = true;
  EXPECT_EQ(channel->get_paused(&paused), Result::OK);
  EXPECT_FALSE(paused);
  EXPECT_EQ(system->playing_channel_count(), 1);
  EXPECT_EQ(channel->stop(), Result::OK);
  EXPECT_EQ(sound->release(), Result::OK);
  EXPECT_EQ(system->release(), Result::OK);
}

} // namespace
} // namespace korv::fmod
