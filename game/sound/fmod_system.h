// The game's own sound library layer: the few FMOD Ex calls the sound system makes (a system with a
// number of channels, looping streamed sounds, channels that start paused), backed by SDL_mixer.
// SDL_mixer plays one music stream at a time, so the channel that last started playing owns the
// stream; the others play silently until stopped. Without an audio device the layer carries on
// silently, as a sound library with a no-sound output does: every call keeps its bookkeeping and
// results, nothing is heard.
#pragma once

#include "game/sound/fmod_result.h"

#include <memory>
#include <vector>

struct _Mix_Music;

namespace korv::fmod {

// Flags of System::create_sound.
using Mode = unsigned int;
constexpr Mode LOOP_OFF = 0x01;
constexpr Mode LOOP_NORMAL = 0x02;
constexpr Mode MODE_2D = 0x08;
constexpr Mode MODE_3D = 0x10;
constexpr Mode HARDWARE = 0x20;
constexpr Mode SOFTWARE = 0x40;
constexpr Mode CREATESTREAM = 0x80;

// Flags of System::init.
using InitFlags = unsigned int;
constexpr InitFlags INIT_NORMAL = 0x0;
constexpr InitFlags INIT_3D_RIGHTHANDED = 0x4;

// Channel choice of System::play_sound: any channel that is not playing.
constexpr int CHANNEL_FREE = -1;

class Sound;
class Channel;

// The sound library object: the audio output, the sounds created from it and their channels.
// Made by system_create, destroyed by System::release. One system at a time may hold the output.
class System {
public:
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  // Opens the audio output with the given number of channels (at least 1).
  Result init(int maxChannels, InitFlags flags);

  // A sound that streams the file; the mode must include CREATESTREAM.
  Result create_sound(const char* file, Mode mode, Sound** sound);

  // Starts the sound on a free channel (channelIndex CHANNEL_FREE), paused if asked.
  Result play_sound(int channelIndex, Sound* sound, bool paused, Channel** channel);

  // Stops every channel, releases every sound and closes the output; the system is gone after.
  Result release();

  // Sounds created and not yet released.
  int sound_count() const;
  // Channels playing (paused or not) and not yet stopped.
  int playing_channel_count() const;
  // Whether an audio device is open (false: the no-sound output).
  bool has_output() const { return m_output; }

private:
  friend Result system_create(System** system);
  friend class Sound;
  friend class Channel;

  System() = default;
  ~System();

  void stop_channels_of(const Sound* sound);
  void close_output();

  bool m_initialised = false;
  bool m_output = false;
  int m_maxChannels = 0;
  std::vector<std::unique_ptr<Sound>> m_sounds;
  // Every channel handed out, stopped ones included, so a stale handle reports itself invalid.
  std::vector<std::unique_ptr<Channel>> m_channels;
  // The channel whose sound the output's single music stream is playing, if any.
  Channel* m_streamOwner = nullptr;
};

// A sound created by System::create_sound; destroyed by Sound::release.
class Sound {
public:
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // Stores the distances at which a 3D sound starts to fade and stops fading (0 <= min <= max).
  Result set_3d_min_max_distance(float minDistance, float maxDistance);
  Result get_3d_min_max_distance(float* minDistance, float* maxDistance) const;

  // Stops the channels playing the sound and frees it.
  Result release();

private:
  friend class System;
  friend class Channel;
  friend struct std::default_delete<Sound>;

  Sound(System* system, Mode mode, _Mix_Music* music) : m_system(system), m_mode(mode), m_music(music) {}
  ~Sound();

  System* m_system;
  Mode m_mode;
  _Mix_Music* m_music; // null on the no-sound output
  float m_minDistance = 1.0f;
  float m_maxDistance = 10000.0f;
};

// One playing of a sound. The handle stays valid (reporting ERR_INVALID_HANDLE once stopped) until
// its system is released.
class Channel {
public:
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  Result set_paused(bool paused);
  Result get_paused(bool* paused) const;
  // Ends the playing; the handle is invalid afterwards.
  Result stop();

private:
  friend class System;
  friend class Sound;
  friend struct std::default_delete<Channel>;

  Channel(System* system, Sound* sound) : m_system(system), m_sound(sound) {}
  ~Channel() = default;

  void end();

  System* m_system;
  Sound* m_sound; // null once stopped
  bool m_paused = true;
};

// Makes a system object, not yet initialised.
Result system_create(System** system);

} // namespace korv::fmod
