// Result codes of the game's own sound library layer (the stand-in for FMOD Ex) and their messages.
#pragma once

namespace korv::fmod {

// What a call of the sound library layer reports; OK is success, every other value one failure.
enum class Result {
  OK,
  ERR_INITIALIZED,
  ERR_UNINITIALIZED,
  ERR_OUTPUT_IN_USE,
  ERR_INVALID_PARAM,
  ERR_INVALID_HANDLE,
  ERR_FILE_NOTFOUND,
  ERR_FORMAT,
  ERR_UNSUPPORTED,
  ERR_CHANNEL_ALLOC,
  ERR_PLAYBACK,
};

// A readable message for the result, one per code.
const char* error_string(Result result);

} // namespace korv::fmod
