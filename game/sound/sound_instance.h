// One playing instance of a sound: its channel, stopped when the instance goes.
#pragma once

#include "game/sound/fmod_system.h"

namespace korv {

// A playing channel; destroying the instance stops the channel. Always held by shared_ptr.
class SoundInstance {
public:
  explicit SoundInstance(fmod::Channel* channel) : m_channel(channel) {}
  ~SoundInstance();

  SoundInstance(const SoundInstance&) = delete;
  SoundInstance& operator=(const SoundInstance&) = delete;

  fmod::Channel* channel() const { return m_channel; }

private:
  fmod::Channel* m_channel;
};

} // namespace korv
