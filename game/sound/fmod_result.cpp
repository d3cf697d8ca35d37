/*
 * Maps each sound layer result code to a fixed readable message for error reports.
 */
#include "game/sound/fmod_result.h"

namespace korv::fmod {

// The results are string literals, so the pointer stays valid for the whole run and needs no
// freeing.
const char* error_string(Result result) {
  switch (result) {
  case Result::OK:
    return "The sound operation succeeded.";
  case Result::ERR_INITIALIZED:
    return "The sound system is already initialised.";
  case Result::ERR_UNINITIALIZED:
    return "The sound system must be initialised first.";
  case Result::ERR_OUTPUT_IN_USE:
    return "The audio output belongs to another sound system.";
  case Result::ERR_INVALID_PARAM:
    return "A sound function was given an invalid argument.";
  case Result::ERR_INVALID_HANDLE:
    return "The sound or channel is no longer valid.";
  case Result::ERR_FILE_NOTFOUND:
    return "The sound file could not be opened.";
  case Result::ERR_FORMAT:
    return "The sound file's format is not recognised or could not be decoded.";
  case Result::ERR_UNSUPPORTED:
    return "The sound mode is not supported.";
  case Result::ERR_CHANNEL_ALLOC:
    return "No free channel is left to play the sound on.";
  case Result::ERR_PLAYBACK:
    return "The audio output could not play the sound.";
  }
  // Reached only for a value outside the named codes, such as one cast from an integer; every
  // named code returns above.
  return "Unknown sound library result.";
}

} // namespace korv::fmod
