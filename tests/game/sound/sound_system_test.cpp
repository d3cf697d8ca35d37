/*
 * Tests SoundSystem, which keeps sounds by name on top of korv::fmod and hands out a small integer
 * id for each playing instance. Ids are shared by all sounds: each play takes the lowest free id,
 * and stopping instances frees theirs. Before play_sound starts an instance, it passes the
 * instance, still paused, to an optional setup callback. Failures throw with the
 * fmod::error_string text or their own message, and leave nothing registered. The fixture selects
 * SDL's dummy audio driver for every test except the silent one.
 */
#include "game/sound/sound_system.h"

#include "engine/util/exception.h"
#include "tests/game/sound/sound_test_support.h"
#include "tests/support/message_of.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <string>

namespace korv {
namespace {

using test::message_of;

using test::AudioDriver;
using test::not_audio_midi;
using test::note_midi;
using test::tone_wav;

// Records the channel each new instance plays on and whether it was still paused when set up.
struct SetupLog {
  std::vector<fmod::Channel*> channels;
  std::vector<bool> pausedAtSetup;

  // The lambda captures this, so the log must outlive every play_sound that uses it. Entries are
  // kept in call order.
  SoundSystem::Setup setup() {
    return [this](SoundInstance& instance) {
      bool paused = false;
      // Reading the state here shows whether play_sound hands the instance over before unpausing
      // it.
      instance.channel()->get_paused(&paused);
      channels.push_back(instance.channel());
      pausedAtSetup.push_back(paused);
    };
  }
};

// Probes by stopping, so a channel that is still alive gets stopped as a side effect.
// StoppingInstancesFreesOnlyThatSoundsIds uses it on channel 1 only after the ids have been
// checked.
bool is_stopped(fmod::Channel* channel) { return channel->stop() == fmod::Result::ERR_INVALID_HANDLE; }

class SoundSystemTest : public testing::Test {
protected:
  AudioDriver m_driver{"dummy"};
};

TEST_F(SoundSystemTest, InstancesGetSmallIdsThatAreReusedOnceStopped) {
  SoundSystem sound;
  sound.create_sound("menu", note_midi(), 1.0f, 10000.0f);
  SetupLog log;
  const auto first = sound.play_sound("menu", log.setup());
  const auto second = sound.play_sound("menu", log.setup());
  EXPECT_EQ(*first, 0);
  EXPECT_EQ(*second, 1);
  // Both setups saw a paused channel, and the second channel is playing afterwards, so play_sound
  // unpauses after setup returns.
  EXPECT_EQ(log.pausedAtSetup, (std::vector<bool>{true, true}));
  bool paused = true;
  EXPECT_EQ(log.channels[1]->get_paused(&paused), fmod::Result::OK);
  EXPECT_FALSE(paused);

  sound.destroy_sound("menu");
  EXPECT_TRUE(is_stopped(log.channels[0]));
  EXPECT_TRUE(is_stopped(log.channels[1]));
  EXPECT_EQ(sound.system().sound_count(), 0);
  EXPECT_EQ(message_of([&] { sound.play_sound("menu"); }), "No such sound: menu");

  // A re-created sound starts again from id 0, because destroy_sound freed both ids.
  sound.create_sound("menu", note_midi(), 1.0f, 10000.0f);
  EXPECT_EQ(*sound.play_sound("menu"), 0);
}

TEST_F(SoundSystemTest, StoppingInstancesFreesOnlyThatSoundsIds) {
  SoundSystem sound;
  sound.create_sound("a", tone_wav(), 1.0f, 10.0f);
  sound.create_sound("b", tone_wav(), 1.0f, 10.0f);
  SetupLog log;
  EXPECT_EQ(*sound.play_sound("a", log.setup()), 0);
  EXPECT_EQ(*sound.play_sound("b", log.setup()), 1);
  // Sound b took id 1 between a's two plays, so a's ids are 0 and 2. Stopping a frees only those
  // two, and the next two plays of a take 0 and then 2, lowest first.
  EXPECT_EQ(*sound.play_sound("a", log.setup()), 2);

  sound.stop_instances("a");
  EXPECT_TRUE(is_stopped(log.channels[0]));
  EXPECT_FALSE(is_stopped(log.channels[1]));
  EXPECT_TRUE(is_stopped(log.channels[2]));
  // The sounds themselves stay registered.
  EXPECT_EQ(sound.system().sound_count(), 2);
  EXPECT_EQ(*sound.play_sound("a"), 0);
  EXPECT_EQ(*sound.play_sound("a"), 2);
}

TEST_F(SoundSystemTest, DroppingTheIdDoesNotStopTheSound) {
  SoundSystem sound;
  sound.create_sound("menu", tone_wav(), 1.0f, 10000.0f);
  sound.play_sound("menu");
  // The discarded id is only a handle, and the channel keeps playing.
  EXPECT_EQ(sound.system().playing_channel_count(), 1);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(SoundSystemTest, DestroyingASoundThatIsNotPlaying) {
  SoundSystem sound;
  sound.create_sound("menu", tone_wav(), 1.0f, 10000.0f);
  sound.destroy_sound("menu");
  EXPECT_EQ(sound.system().sound_count(), 0);
  EXPECT_EQ(message_of([&] { sound.destroy_sound("menu"); }), "No such sound: menu");
}

TEST_F(SoundSystemTest, CreateSoundFailuresRegisterNothing) {
  SoundSystem sound;
  sound.create_sound("menu", tone_wav(), 1.0f, 10000.0f);
  struct Case {
    std::string name, file;
    float minDistance, maxDistance;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"menu", tone_wav(), 1.0f, 2.0f, "A sound named menu already exists"},
      {"missing", tone_wav() + ".missing", 1.0f, 2.0f, fmod::error_string(fmod::Result::ERR_FILE_NOTFOUND)},
      {"garbage", not_audio_midi(), 1.0f, 2.0f, fmod::error_string(fmod::Result::ERR_FORMAT)},
      // The sound was made before its distances were refused: it must not be left behind.
      {"far", tone_wav(), 5.0f, 1.0f, fmod::error_string(fmod::Result::ERR_INVALID_PARAM)},
  };
  for (const Case& c : cases) {
    // The duplicate name, the missing file and the non-audio file fail at once. The far case has a
    // minimum above its maximum: the sound is made, then its distances are refused. In every case
    // sound_count stays at the one existing sound.
    EXPECT_EQ(message_of([&] { sound.create_sound(c.name, c.file, c.minDistance, c.maxDistance); }), c.message)
        << c.name;
    EXPECT_EQ(sound.system().sound_count(), 1) << c.name;
  }
  for (const char* name : {"missing", "garbage", "far"}) {
    EXPECT_EQ(message_of([&] { sound.play_sound(name); }), std::string("No such sound: ") + name);
  }
}

TEST_F(SoundSystemTest, AFailedPlayRecordsNoInstanceAndUsesNoId) {
  SoundSystem sound;
  sound.create_sound("menu", tone_wav(), 1.0f, 10000.0f);
  // The hundredth play still succeeds, and the next one is refused by channel allocation with the
  // fmod message.
  for (int i = 0; i < 100; ++i)
    sound.play_sound("menu");
  EXPECT_EQ(message_of([&] { sound.play_sound("menu"); }), fmod::error_string(fmod::Result::ERR_CHANNEL_ALLOC));
  sound.stop_instances("menu");
  EXPECT_EQ(*sound.play_sound("menu"), 0);
}

TEST_F(SoundSystemTest, ReleaseAllStopsAndForgetsEverything) {
  SoundSystem sound;
  sound.create_sound("a", tone_wav(), 1.0f, 10.0f);
  sound.create_sound("b", tone_wav(), 1.0f, 10.0f);
  SetupLog log;
  sound.play_sound("a", log.setup());
  sound.play_sound("b", log.setup());
  sound.release_all();
  EXPECT_TRUE(is_stopped(log.channels[0]));
  EXPECT_TRUE(is_stopped(log.channels[1]));
  EXPECT_EQ(sound.system().sound_count(), 0);
  sound.create_sound("a", tone_wav(), 1.0f, 10.0f);
  EXPECT_EQ(*sound.play_sound("a"), 0);
}

// The system is destroyed with an instance still playing, yet the next system gets the output.
TEST_F(SoundSystemTest, DestructionReleasesTheOutputForTheNextSystem) {
  {
    SoundSystem sound;
    sound.create_sound("menu", tone_wav(), 1.0f, 10000.0f);
    sound.play_sound("menu");
  }
  SoundSystem next;
  EXPECT_TRUE(next.system().has_output());
}

TEST_F(SoundSystemTest, AFailedConstructionLeavesNothingBehind) {
  SoundSystem holder;
  // The output is held, so initialisation fails; the half-made system must be released (the leak
  // checker sees it otherwise) and the holder is unaffected.
  EXPECT_EQ(message_of([] { SoundSystem second; }), fmod::error_string(fmod::Result::ERR_OUTPUT_IN_USE));
  holder.create_sound("menu", tone_wav(), 1.0f, 10000.0f);
  EXPECT_EQ(*holder.play_sound("menu"), 0);
}

TEST(SoundSystemSilentTest, WorksWithoutAnAudioDevice) {
  AudioDriver driver("no-such-audio-driver");
  SoundSystem sound;
  // Without an audio device the system still registers sounds and hands out ids.
  EXPECT_FALSE(sound.system().has_output());
  sound.create_sound("menu", tone_wav(), 1.0f, 10000.0f);
  EXPECT_EQ(*sound.play_sound("menu"), 0);
  sound.destroy_sound("menu");
}

} // namespace
} // namespace korv
