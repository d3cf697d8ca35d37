/*
 * Wraps the sound layer for the game: names map to layer sounds, and each playing gets a shared
 * int id from m_ids, keyed to a record with its instance, name and setup. Layer failures become
 * Exceptions through check_fmod_result. Destroying or releasing sounds first drops their
 * instances, whose destructors stop the channels.
 */
#include "game/sound/sound_system.h"

#include "engine/util/exception.h"

namespace korv {

namespace {

// Looping 2D stream (create-stream, hardware, 2D and normal looping together).
constexpr fmod::Mode SOUND_MODE = fmod::CREATESTREAM | fmod::HARDWARE | fmod::MODE_2D | fmod::LOOP_NORMAL;
// The channel limit given to init; playing beyond 100 unstopped channels fails with
// ERR_CHANNEL_ALLOC.
constexpr int CHANNEL_COUNT = 100;

} // namespace

void check_fmod_result(fmod::Result result) {
  if (result != fmod::Result::OK) throw Exception(fmod::error_string(result));
}

SoundSystem::SoundSystem() {
  check_fmod_result(fmod::system_create(&m_system));
  const fmod::Result initialised = m_system->init(CHANNEL_COUNT, fmod::INIT_3D_RIGHTHANDED);
  if (initialised != fmod::Result::OK) {
    // The destructor does not run for a constructor that throws.
    m_system->release();
    check_fmod_result(initialised);
  }
}

SoundSystem::~SoundSystem() {
  // A destructor may run while another error unwinds, so failures are not reported from here.
  m_instances.clear();
  m_ids.reset();
  for (const auto& [name, sound] : m_sounds)
    sound->release();
  m_sounds.clear();
  m_system->release();
}

// A duplicate name throws before anything is created. A distance failure releases the new sound,
// so it is not left unregistered in the system.
void SoundSystem::create_sound(const std::string& name, const std::string& file, float minDistance, float maxDistance) {
  if (m_sounds.count(name)) throw Exception("A sound named " + name + " already exists");

  fmod::Sound* sound = nullptr;
  check_fmod_result(m_system->create_sound(file.c_str(), SOUND_MODE, &sound));
  const fmod::Result distances = sound->set_3d_min_max_distance(minDistance, maxDistance);
  if (distances != fmod::Result::OK) {
    sound->release();
    check_fmod_result(distances);
  }
  m_sounds.emplace(name, sound);
}

std::shared_ptr<int> SoundSystem::play_sound(const std::string& name) { return play_sound(name, Setup()); }

// The channel is created paused, so setup acts on it before anything is heard; it is unpaused only
// after the instance is recorded.
std::shared_ptr<int> SoundSystem::play_sound(const std::string& name, const Setup& setup) {
  const auto found = m_sounds.find(name);
  if (found == m_sounds.end()) throw Exception("No such sound: " + name);

  fmod::Channel* channel = nullptr;
  check_fmod_result(m_system->play_sound(fmod::CHANNEL_FREE, found->second, true, &channel));
  auto instance = std::make_shared<SoundInstance>(channel);
  if (setup) setup(*instance);

  auto id = std::make_shared<int>(m_ids.allocate());
  m_instances.emplace(*id, InstanceRecord{instance, id, name, setup});
  check_fmod_result(channel->set_paused(false));
  return id;
}

void SoundSystem::destroy_sound(const std::string& name) {
  const auto found = m_sounds.find(name);
  if (found == m_sounds.end()) throw Exception("No such sound: " + name);

  // Instances and their ids are dropped before the release. The entry is erased even when the
  // release fails, and only then is the failure thrown.
  stop_instances(name);
  const fmod::Result released = found->second->release();
  m_sounds.erase(found);
  check_fmod_result(released);
}

// erase returns the next iterator, which keeps the walk valid; each removed id goes back to m_ids.
void SoundSystem::stop_instances(const std::string& name) {
  for (auto it = m_instances.begin(); it != m_instances.end();) {
    if (it->second.soundName == name) {
      const int id = it->first;
      it = m_instances.erase(it);
      m_ids.deallocate(id);
    } else {
      ++it;
    }
  }
}

void SoundSystem::release_all() {
  m_instances.clear();
  m_ids.reset();
  // Every sound is released and forgotten before a failure is reported, so none is left behind
  // registered but already released.
  fmod::Result first = fmod::Result::OK;
  for (const auto& [name, sound] : m_sounds) {
    const fmod::Result released = sound->release();
    if (first == fmod::Result::OK) first = released;
  }
  m_sounds.clear();
  check_fmod_result(first);
}

} // namespace korv
