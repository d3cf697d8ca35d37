// The game's sound facility: named sounds loaded from files and the instances of them that play.
#pragma once

#include "engine/util/id_allocator.h"
#include "game/sound/fmod_result.h"
#include "game/sound/fmod_system.h"
#include "game/sound/sound_instance.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace korv {

// Throws Exception with the sound library's message for any result but OK.
void check_fmod_result(fmod::Result result);

// A registry of named looping streams and of their playing instances, each instance with a small
// integer id. The game owns one for its whole run.
class SoundSystem {
public:
  // Called with a new instance while its channel is still paused.
  using Setup = std::function<void(SoundInstance&)>;

  // Creates and initialises the sound library with 100 channels.
  SoundSystem();
  // Stops and releases everything; reports nothing.
  ~SoundSystem();

  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // Registers a looping stream of the file under the name.
  void create_sound(const std::string& name, const std::string& file, float minDistance, float maxDistance);

  // Starts the named sound on a free channel; the returned id is the instance's.
  std::shared_ptr<int> play_sound(const std::string& name);
  std::shared_ptr<int> play_sound(const std::string& name, const Setup& setup);

  // Stops the sound's instances and releases it.
  void destroy_sound(const std::string& name);

  // Stops every instance of the named sound and frees their ids.
  void stop_instances(const std::string& name);

  // Stops every instance and releases every sound.
  void release_all();

  // The sound library system, for inspection.
  const fmod::System& system() const { return *m_system; }

private:
  // One playing instance.
  struct InstanceRecord {
    std::shared_ptr<SoundInstance> instance;
    std::shared_ptr<int> id;
    std::string soundName;
    Setup setup;
  };

  IDAllocator m_ids;
  std::map<int, InstanceRecord> m_instances;
  std::map<std::string, fmod::Sound*> m_sounds;
  fmod::System* m_system = nullptr;
};

} // namespace korv
