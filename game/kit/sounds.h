#pragma once
// The two kinds of sound a level plays, and its one looping tool sound.
//
// Gated sounds (buttons, taps, popups, slide-in "entry_sfx.mp3", slide-out "exit_sfx.mp3", the
// celebration) follow the button sound rule: only with MUSIC on, once at volume 1.0, id into
// MuteSnd2. Tool and treatment sounds are always started, at volume MUSIC (silent with sound
// off), and do not touch MuteSnd2.
#include <string>

#include "hop/actions.h"

namespace kit {

inline constexpr const char* kEntrySound = "entry_sfx.mp3";
inline constexpr const char* kExitSound = "exit_sfx.mp3";

// A gated sound now; its id, or 0 when nothing was played.
int playGated(const std::string& file);
// A gated sound as a step of an action sequence.
hop::act::Action gatedSound(const std::string& file);

// A tool sound now, at volume MUSIC; its id (0 without a running engine).
int playAtMusicVolume(const std::string& file, bool loop = false);
// A tool sound as a step of an action sequence.
hop::act::Action musicVolumeSound(const std::string& file);

// The one looping tool sound of a level (rubbing, lathering, a shower): started once and stopped
// once however many moves ask for it. It works on the level's own two members, which keep the
// names its screen gives them:
//   int rubSoundId = 0;
//   int rubSoundPlaying = 0;
//   kit::LoopSound rubSound{&rubSoundId, &rubSoundPlaying};
struct LoopSound {
  int* id;       // id of the sound last started
  int* playing;  // 1 while it plays

  // Starts `file` looping at volume MUSIC unless it is already playing.
  void start(const std::string& file) const;
  // Stops it if it is playing.
  void stop() const;
  // Starts `file` looping and keeps its id, leaving the playing flag as it is (for a sound that
  // another rule turns off).
  void startKeepingFlag(const std::string& file) const;
  // Stops the sound with the kept id, whatever the playing flag says, and leaves the flag alone.
  void stopWhatever() const;
};

}  // namespace kit
