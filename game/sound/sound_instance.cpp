#include "game/sound/sound_instance.h"

namespace korv {

// The channel may already have been stopped with its sound; that result does not matter here.
SoundInstance::~SoundInstance() { m_channel->stop(); }

} // namespace korv
