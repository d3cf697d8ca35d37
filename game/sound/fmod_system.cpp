/*
 * Implements the sound layer over SDL_mixer: a System owns its Sounds and Channels through
 * unique_ptr and hands out raw pointers to them. init must succeed before sounds are created or
 * played, and s_outputHolder lets only one system hold the output. The channel that starts its
 * music becomes m_streamOwner. Stopped channels stay, with a null sound, until release frees
 * everything and deletes the system.
 */
#include "game/sound/fmod_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace korv::fmod {

namespace {

// The output has one music stream, so only one system may hold it at a time.
System* s_outputHolder = nullptr;

// Debian's General MIDI SoundFont, which FluidSynth uses for MIDI unless SDL_SOUNDFONTS names one.
const char* const DEFAULT_SOUNDFONT = "/usr/share/sounds/sf2/default-GM.sf2";

// Sets the default SoundFont only when no SoundFont is chosen and the file exists; the error_code
// overload keeps exists from throwing.
void choose_soundfont() {
  if (std::getenv("SDL_SOUNDFONTS") || Mix_GetSoundFonts()) return;
  std::error_code ignored;
  if (std::filesystem::exists(DEFAULT_SOUNDFONT, ignored)) Mix_SetSoundFonts(DEFAULT_SOUNDFONT);
}

} // namespace

Result system_create(System** system) {
  if (!system) return Result::ERR_INVALID_PARAM;
  *system = new System;
  return Result::OK;
}

System::~System() = default;

// Checks run in order: a repeated init, a channel count below 1, then another holder of the
// output. A failed device open still ends in OK, with m_output false.
Result System::init(int maxChannels, InitFlags /*flags: only right-handed 3D, which 2D streams ignore*/) {
  if (m_initialised) return Result::ERR_INITIALIZED;
  if (maxChannels < 1) return Result::ERR_INVALID_PARAM;
  if (s_outputHolder) return Result::ERR_OUTPUT_IN_USE;

  choose_soundfont();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) == 0) {
      m_output = true;
    } else {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  // Without an audio device the system still works, silently.
  s_outputHolder = this;
  m_initialised = true;
  m_maxChannels = maxChannels;
  return Result::OK;
}

// Only streamed sounds are accepted. A missing file is reported even without output; in that case
// the file is closed at once and the sound holds null music.
Result System::create_sound(const char* file, Mode mode, Sound** sound) {
  if (!file || !sound) return Result::ERR_INVALID_PARAM;
  if (!m_initialised) return Result::ERR_UNINITIALIZED;
  if (!(mode & CREATESTREAM)) return Result::ERR_UNSUPPORTED;

  std::error_code ignored;
  if (!std::filesystem::is_regular_file(file, ignored)) return Result::ERR_FILE_NOTFOUND;
  SDL_RWops* source = SDL_RWFromFile(file, "rb");
  if (!source) return Result::ERR_FILE_NOTFOUND;

  Mix_Music* music = nullptr;
  if (m_output) {
    // Decided by the file's content, not its name: a file that is no known format is refused.
    music = Mix_LoadMUSType_RW(source, MUS_NONE, 1);
    if (!music) return Result::ERR_FORMAT;
  } else {
    SDL_RWclose(source);
  }

  m_sounds.push_back(std::unique_ptr<Sound>(new Sound(this, mode, music)));
  *sound = m_sounds.back().get();
  return Result::OK;
}

// The sound must still be owned by this system, so a released sound is refused. The limit counts
// unstopped channels, paused ones included. If the start fails, the channel is ended but kept as
// stopped.
Result System::play_sound(int channelIndex, Sound* sound, bool paused, Channel** channel) {
  if (!channel || channelIndex != CHANNEL_FREE) return Result::ERR_INVALID_PARAM;
  if (!m_initialised) return Result::ERR_UNINITIALIZED;
  const auto owned = std::find_if(m_sounds.begin(), m_sounds.end(), [&](const auto& s) { return s.get() == sound; });
  if (!sound || owned == m_sounds.end()) return Result::ERR_INVALID_HANDLE;
  if (playing_channel_count() >= m_maxChannels) return Result::ERR_CHANNEL_ALLOC;

  m_channels.push_back(std::unique_ptr<Channel>(new Channel(this, sound)));
  Channel* made = m_channels.back().get();
  if (!paused) {
    const Result started = made->set_paused(false);
    if (started != Result::OK) {
      made->end();
      return started;
    }
  }
  *channel = made;
  return Result::OK;
}

// Channels end before their music is freed. After delete this, nothing may touch the system or its
// pointers.
Result System::release() {
  for (const auto& c : m_channels) {
    if (c->m_sound) c->end();
  }
  m_sounds.clear();
  m_channels.clear();
  close_output();
  delete this;
  return Result::OK;
}

int System::sound_count() const { return static_cast<int>(m_sounds.size()); }

// A stopped channel has a null m_sound, so only live ones count.
int System::playing_channel_count() const {
  return static_cast<int>(
      std::count_if(m_channels.begin(), m_channels.end(), [](const auto& c) { return c->m_sound; }));
}

void System::stop_channels_of(const Sound* sound) {
  for (const auto& c : m_channels) {
    if (c->m_sound == sound) c->end();
  }
}

void System::close_output() {
  if (m_output) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_output = false;
  }
  if (s_outputHolder == this) s_outputHolder = nullptr;
  m_initialised = false;
}

Sound::~Sound() {
  if (m_music) Mix_FreeMusic(m_music);
}

// Accepts 0 <= min <= max with max finite: (1, 10000) passes, but (5, 2) and (0, inf) fail and
// keep the old values.
Result Sound::set_3d_min_max_distance(float minDistance, float maxDistance) {
  // The negated comparisons also refuse NaN.
  if (!(minDistance >= 0.0f) || !(maxDistance >= minDistance) || std::isinf(maxDistance)) {
    return Result::ERR_INVALID_PARAM;
  }
  m_minDistance = minDistance;
  m_maxDistance = maxDistance;
  return Result::OK;
}

Result Sound::get_3d_min_max_distance(float* minDistance, float* maxDistance) const {
  if (!minDistance || !maxDistance) return Result::ERR_INVALID_PARAM;
  *minDistance = m_minDistance;
  *maxDistance = m_maxDistance;
  return Result::OK;
}

// m_system is read into a local first, because the erase destroys this object; its channels end
// before its music is freed.
Result Sound::release() {
  System* system = m_system;
  system->stop_channels_of(this);
  const auto it =
      std::find_if(system->m_sounds.begin(), system->m_sounds.end(), [&](const auto& s) { return s.get() == this; });
  if (it == system->m_sounds.end()) return Result::ERR_INVALID_HANDLE;
  system->m_sounds.erase(it); // destroys this sound
  return Result::OK;
}

// Pausing affects the stream only for its owner. Unpausing resumes an owned paused stream;
// otherwise it starts the music over and takes the stream. Without music, only m_paused changes.
Result Channel::set_paused(bool paused) {
  if (!m_sound) return Result::ERR_INVALID_HANDLE;
  if (paused == m_paused) return Result::OK;

  Mix_Music* music = m_sound->m_music;
  if (music) {
    if (paused) {
      if (m_system->m_streamOwner == this) Mix_PauseMusic();
    } else if (m_system->m_streamOwner == this && Mix_PausedMusic()) {
      Mix_ResumeMusic();
    } else {
      const int loops = (m_sound->m_mode & LOOP_NORMAL) ? -1 : 1;
      if (Mix_PlayMusic(music, loops) != 0) return Result::ERR_PLAYBACK;
      m_system->m_streamOwner = this;
    }
  }
  m_paused = paused;
  return Result::OK;
}

Result Channel::get_paused(bool* paused) const {
  if (!paused) return Result::ERR_INVALID_PARAM;
  if (!m_sound) return Result::ERR_INVALID_HANDLE;
  *paused = m_paused;
  return Result::OK;
}

Result Channel::stop() {
  if (!m_sound) return Result::ERR_INVALID_HANDLE;
  end();
  return Result::OK;
}

// Halts the stream only when this channel owns it, then marks the handle stopped; a repeated call
// does nothing more.
void Channel::end() {
  if (m_system->m_streamOwner == this) {
    Mix_HaltMusic();
    m_system->m_streamOwner = nullptr;
  }
  m_sound = nullptr;
}

} // namespace korv::fmod
