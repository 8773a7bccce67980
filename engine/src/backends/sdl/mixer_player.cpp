/*
 * Plays sounds by id, each on a mixer channel picked here, and collects the ids of those that
 * ended. play records the pairing in channelOfId_ and idOnChannel_, and the later calls for that
 * id find its channel there. When a channel ends, channelDone adds its number to a list shared
 * under doneMutex_; drainFinished, run from play and takeFinished, then frees the channel and
 * turns the number into an id. Without a device open_ stays false and play refuses, so the maps
 * stay empty.
 */
#include "backends/sdl/mixer_player.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "backends/sdl/sdl_log.h"

namespace hop {

std::mutex MixerPlayer::doneMutex_;
std::vector<int> MixerPlayer::doneChannels_;
MixerPlayer* MixerPlayer::active_ = nullptr;

namespace {

constexpr int kChannels = 64;

int mixVolume(float volume) {
  if (!(volume > 0)) return 0;  // NaN too
  // Rounds to a whole step: 0.3 gives 38.9, cut to 38, and 1.5 gives 192.5, held at 128.
  return std::clamp(int(volume * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME);
}

}  // namespace

MixerPlayer::MixerPlayer() {
  {
    std::lock_guard lock(doneMutex_);
    if (active_) {
      sdlLog("audio: a second SDL_mixer player was made; this one stays silent");
      return;
    }
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    sdlLog(std::string("audio: no audio device, the game runs silent (") + SDL_GetError() + ")");
    return;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    sdlLog(std::string("audio: no audio device, the game runs silent (") + Mix_GetError() + ")");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  idOnChannel_.assign(size_t(Mix_AllocateChannels(kChannels)), 0);
  {
    std::lock_guard lock(doneMutex_);
    active_ = this;
    doneChannels_.clear();
  }
  Mix_ChannelFinished(&MixerPlayer::channelDone);
}

MixerPlayer::~MixerPlayer() {
  if (!open_) return;
  // Unhooked first, so the halt below reports nothing; the halt precedes the frees so that no
  // channel plays a freed chunk.
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  for (auto& [path, c] : chunks_) {
    if (c) Mix_FreeChunk(c);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::lock_guard lock(doneMutex_);
  active_ = nullptr;
  doneChannels_.clear();
}

void MixerPlayer::channelDone(int channel) {
  // Audio thread (or inside Mix_HaltChannel): only note it down.
  std::lock_guard lock(doneMutex_);
  if (active_) doneChannels_.push_back(channel);
}

void MixerPlayer::drainFinished() {
  std::vector<int> done;
  {
    std::lock_guard lock(doneMutex_);
    done.swap(doneChannels_);
  }
  for (int channel : done) {
    if (channel < 0 || size_t(channel) >= idOnChannel_.size()) continue;
    int id = idOnChannel_[size_t(channel)];
    idOnChannel_[size_t(channel)] = 0;
    // A sound that ended by itself still has its id here; a stopped one left -1 and is not
    // reported. Ids must therefore be positive.
    if (id > 0) {
      channelOfId_.erase(id);
      finishedIds_.push_back(id);
    }
  }
}

Mix_Chunk* MixerPlayer::chunk(const std::string& path) {
  auto it = chunks_.find(path);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* c = Mix_LoadWAV(path.c_str());
  if (!c) sdlLog("audio: cannot load '" + path + "': " + Mix_GetError());
  chunks_[path] = c;
  return c;
}

int MixerPlayer::freeChannel() {
  for (size_t i = 0; i < idOnChannel_.size(); ++i) {
    if (idOnChannel_[i] == 0) return int(i);
  }
  // All busy: grow rather than cut a sound off.
  size_t had = idOnChannel_.size();
  // With 64 channels taken this asks for 128 and hands out 64, the first new one.
  idOnChannel_.resize(size_t(Mix_AllocateChannels(int(had) + kChannels)), 0);
  return idOnChannel_.size() > had ? int(had) : -1;
}

bool MixerPlayer::play(int id, const std::string& path, bool loop, float volume) {
  if (!open_) return false;
  // Draining first frees ended channels, and an id that already ended is reported as finished
  // instead of being stopped below.
  drainFinished();
  if (channelOfId_.count(id)) stop(id);
  Mix_Chunk* c = chunk(path);
  if (!c) return false;
  int channel = freeChannel();
  if (channel < 0) return false;
  Mix_Volume(channel, mixVolume(volume));
  if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
    sdlLog("audio: cannot play '" + path + "': " + Mix_GetError());
    return false;
  }
  // A sound that ends before this line is not lost: its channel number waits for a later drain.
  idOnChannel_[size_t(channel)] = id;
  channelOfId_[id] = channel;
  return true;
}

void MixerPlayer::setVolume(int id, float volume) {
  auto it = channelOfId_.find(id);
  if (it != channelOfId_.end()) Mix_Volume(it->second, mixVolume(volume));
}

void MixerPlayer::stop(int id) {
  auto it = channelOfId_.find(id);
  if (it == channelOfId_.end()) return;
  int channel = it->second;
  channelOfId_.erase(it);
  // The channel stays taken until SDL_mixer reports it done, so a late report cannot hit a
  // newer sound.
  idOnChannel_[size_t(channel)] = -1;
  // Halting runs channelDone, which takes doneMutex_, so stop must not be called with that lock
  // held.
  Mix_HaltChannel(channel);
}

void MixerPlayer::pause(int id) {
  auto it = channelOfId_.find(id);
  if (it != channelOfId_.end()) Mix_Pause(it->second);
}

void MixerPlayer::resume(int id) {
  auto it = channelOfId_.find(id);
  if (it != channelOfId_.end()) Mix_Resume(it->second);
}

void MixerPlayer::stopAll() {
  // stop erases from channelOfId_, so the ids are copied out before the loop.
  std::vector<int> ids;
  for (auto& [id, channel] : channelOfId_) ids.push_back(id);
  for (int id : ids) stop(id);
}

std::vector<int> MixerPlayer::takeFinished() {
  if (open_) drainFinished();
  std::vector<int> out;
  out.swap(finishedIds_);
  return out;
}

int MixerPlayer::busyChannels() const {
  int n = 0;
  // Stopped channels (-1) count too, until a drain frees them.
  for (int id : idOnChannel_) n += id != 0;
  return n;
}

}  // namespace hop
