// What the sound tests share: choosing SDL's audio driver for one test, and the fixture files.
#pragma once

#include "tests/support/test_paths.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace korv::test {

// Selects SDL's audio driver while it lives ("dummy": an output that plays into nothing; an unknown
// name: no audio device at all), then puts the previous choice back.
class AudioDriver {
public:
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_previous = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (m_previous) {
      setenv("SDL_AUDIODRIVER", m_previous->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  AudioDriver(const AudioDriver&) = delete;
  AudioDriver& operator=(const AudioDriver&) = delete;

private:
  std::optional<std::string> m_previous;
};

// A one-note MIDI file (played through FluidSynth), a short tone as a WAV file (quick to load, for
// the bookkeeping tests) and a text file named like a MIDI file.
inline std::string note_midi() { return data_file("game/sound/note.mid").string(); }
inline std::string tone_wav() { return data_file("game/sound/tone.wav").string(); }
inline std::string not_audio_midi() { return data_file("game/sound/not-audio.mid").string(); }

} // namespace korv::test
