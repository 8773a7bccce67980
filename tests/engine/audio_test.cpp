#include "hop/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hop/files.h"
#include "hop/trace.h"

namespace {

using hop::SoundStatus;

// Records what reaches the backend, and lets a test end one-shot sounds.
struct RecordingDevice final : hop::AudioDevice {
  // Kept in call order. Volumes go through std::to_string, so 0.5 reads "0.500000" in an expected
  // line.
  std::vector<std::string> calls;
  std::vector<int> ended;
  void play(int id, const std::string& path, bool loop, float v) override {
    calls.push_back("play " + std::to_string(id) + " " + path + (loop ? " loop " : " once ") + std::to_string(v));
  }
  void setVolume(int id, float v) override { calls.push_back("volume " + std::to_string(id) + " " + std::to_string(v)); }
  void stop(int id) override { calls.push_back("stop " + std::to_string(id)); }
  void pause(int id) override { calls.push_back("pause " + std::to_string(id)); }
  void resume(int id) override { calls.push_back("resume " + std::to_string(id)); }
  // Appends to ids instead of replacing them, and empties the queue so that an ended sound is
  // reported once.
  void collectFinished(std::vector<int>& ids) override {
    ids.insert(ids.end(), ended.begin(), ended.end());
    ended.clear();
  }
};

// value() throws for an id the engine doesn't know, so use this only for sounds that must still be
// on record.
SoundStatus status(const hop::AudioEngine& a, int id) { return a.state(id).value().status; }

TEST(AudioEngine, PlayRecordsStateWithIdsFromOneAndClampedVolumes) {
  hop::AudioEngine audio;
  // NaN compares false with everything, so an ordinary clamp can let it through; here it has to
  // end as silence. Infinity is merely too loud and becomes 1.
  const struct {
    float asked, kept;
  } cases[] = {{1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-0.5f, 0.0f}, {3.0f, 1.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}};
  int expectedId = 1;
  for (const auto& c : cases) {
    const int id = audio.play("ZNV_280721_BGMusic.mp3", true, c.asked);
    EXPECT_EQ(id, expectedId++);
    const auto s = audio.state(id).value();
    EXPECT_EQ(s.file, "ZNV_280721_BGMusic.mp3");
    EXPECT_TRUE(s.loop);
    EXPECT_EQ(s.volume, c.kept) << c.asked;
    EXPECT_EQ(s.status, SoundStatus::playing);
  }
  // Starts at the clamped 1, then shows that setVolume clamps as play does: -1 is kept as 0.
  const int id = audio.play("tap.mp3", false, 2.0f);
  audio.setVolume(id, -1.0f);
  EXPECT_EQ(audio.state(id)->volume, 0.0f);
  audio.setVolume(id, 0.25f);
  EXPECT_EQ(audio.state(id)->volume, 0.25f);
  EXPECT_FALSE(audio.state(id)->loop);
}

TEST(AudioEngine, ResumeAllResumesOnlyWhatPauseAllPaused) {
  RecordingDevice dev;
  hop::AudioEngine audio(&dev);
  const int music = audio.play("music.mp3", true, 1.0f);
  const int stopped = audio.play("door.mp3", true, 1.0f);
  const int pausedThenStopped = audio.play("shower.mp3", true, 1.0f);
  audio.stop(stopped);

  audio.pauseAll();
  EXPECT_EQ(status(audio, music), SoundStatus::paused);
  EXPECT_EQ(status(audio, stopped), SoundStatus::stopped);
  // Started after pauseAll, so it plays at once and resumeAll has nothing to do for it.
  const int startedWhilePaused = audio.play("tap.mp3", false, 1.0f);
  // Stopping a paused sound must also take it out of what resumeAll wakes, or the shower would
  // start again.
  audio.stop(pausedThenStopped);

  dev.calls.clear();
  audio.resumeAll();
  EXPECT_EQ(status(audio, music), SoundStatus::playing);
  EXPECT_EQ(status(audio, stopped), SoundStatus::stopped);
  EXPECT_EQ(status(audio, pausedThenStopped), SoundStatus::stopped);
  EXPECT_EQ(status(audio, startedWhilePaused), SoundStatus::playing);
  // Comparing the whole list proves that the device heard of no sound but the music.
  EXPECT_EQ(dev.calls, std::vector<std::string>{"resume " + std::to_string(music)});

  // A second resume, or a resume without a pause, touches nothing.
  dev.calls.clear();
  audio.resumeAll();
  EXPECT_TRUE(dev.calls.empty());
  // Ids come back in starting order: 1 for the music and 4 for the tap, with the stopped 2 and 3
  // left out.
  EXPECT_EQ(audio.playingIds(), (std::vector<int>{music, startedWhilePaused}));
}

// The background's pause keeps apart from the game's own: the exit popup's pause-all holds the
// music while an ad covers the game, and the ad's end does not bring the music back under the
// popup. Sounds the game starts or resumes meanwhile wait for the game's return.
TEST(AudioEngine, TheBackgroundsPauseLeavesWhatTheGamePausedItselfPaused) {
  RecordingDevice dev;
  hop::AudioEngine audio(&dev);
  const int music = audio.play("music.mp3", true, 1.0f);
  audio.pauseAll();  // the game's popup
  const int tap = audio.play("tap.mp3", true, 1.0f);

  audio.pauseForBackground();
  EXPECT_EQ(status(audio, tap), SoundStatus::paused);
  const int meanwhile = audio.play("reward.mp3", true, 1.0f);  // a callback in the background
  EXPECT_EQ(status(audio, meanwhile), SoundStatus::paused);
  EXPECT_EQ(dev.calls.back(), "pause " + std::to_string(meanwhile));
  audio.resumeFromBackground();
  EXPECT_EQ(audio.playingIds(), (std::vector<int>{tap, meanwhile}));
  EXPECT_EQ(status(audio, music), SoundStatus::paused);  // still the popup's
  audio.resumeAll();
  EXPECT_EQ(audio.playingIds(), (std::vector<int>{music, tap, meanwhile}));

  // The game resumes while in the background: heard once it is back. It pauses: it keeps them.
  audio.pauseAll();
  audio.pauseForBackground();
  audio.resumeAll();
  EXPECT_TRUE(audio.playingIds().empty());
  audio.resumeFromBackground();
  EXPECT_EQ(audio.playingIds(), (std::vector<int>{music, tap, meanwhile}));
  audio.pauseForBackground();
  audio.pauseAll();
  audio.resumeFromBackground();
  EXPECT_TRUE(audio.playingIds().empty());
  audio.resumeAll();
  EXPECT_EQ(audio.playingIds(), (std::vector<int>{music, tap, meanwhile}));
}

TEST(AudioEngine, StopAllAndUnknownIdsAreHarmless) {
  RecordingDevice dev;
  hop::AudioEngine audio(&dev);
  EXPECT_FALSE(audio.state(1).has_value());
  audio.setVolume(99, 0.5f);
  audio.stop(99);
  audio.markFinished(99);
  audio.resumeAll();
  EXPECT_TRUE(audio.sounds().empty());
  EXPECT_TRUE(dev.calls.empty());

  const int a = audio.play("a.mp3", true, 1.0f);
  const int b = audio.play("b.mp3", false, 1.0f);
  audio.pauseAll();
  audio.stopAll();
  EXPECT_EQ(status(audio, a), SoundStatus::stopped);
  EXPECT_EQ(status(audio, b), SoundStatus::stopped);
  dev.calls.clear();
  audio.resumeAll();  // stopped sounds stay stopped
  audio.stop(a);      // stopping twice reaches the device once
  // A stopped sound still takes a new volume into its state, but the device isn't told.
  audio.setVolume(b, 0.5f);
  EXPECT_TRUE(dev.calls.empty());
  EXPECT_EQ(audio.state(b)->volume, 0.5f);
  EXPECT_TRUE(audio.playingIds().empty());
}

TEST(AudioEngine, DeviceReportsFinishedOneShots) {
  RecordingDevice dev;
  hop::AudioEngine audio(&dev);
  const int once = audio.play("tap.mp3", false, 1.0f);
  const int loop = audio.play("music.mp3", true, 1.0f);
  dev.ended = {once, loop, 1234};  // a loop never ends by itself; unknown ids are ignored
  // Ended sounds are collected here, so without update() the one-shot would still count as
  // playing.
  audio.update();
  EXPECT_EQ(status(audio, once), SoundStatus::stopped);
  EXPECT_EQ(status(audio, loop), SoundStatus::playing);
}

// A long session plays sounds without end: of those that stopped (by id, by the device ending a
// one-shot, or all at once) only the latest are kept; what still plays is all there.
TEST(AudioEngine, KeepsOnlyTheLatestStoppedSounds) {
  RecordingDevice device;
  hop::AudioEngine audio(&device);
  const std::size_t kept = hop::AudioEngine::kStoppedKept;
  const int first = audio.play("tap.mp3");
  audio.stop(first);
  const int music = audio.play("ZNV_280721_BGMusic.mp3", true);
  int last = 0;
  // Even rounds stop the sound by id, odd rounds through the device, so both ways of stopping have
  // to respect the same limit.
  for (std::size_t i = 0; i < 2 * kept; ++i) {
    last = audio.play("tap.mp3");
    if (i % 2 == 0)
      audio.stop(last);
    else
      device.ended.push_back(last);
    audio.update();
  }
  // The stopped sounds up to the limit, plus the music, which still plays and so doesn't count
  // against it.
  EXPECT_EQ(audio.sounds().size(), kept + 1);
  EXPECT_FALSE(audio.state(first));
  EXPECT_EQ(status(audio, music), SoundStatus::playing);
  EXPECT_EQ(status(audio, last), SoundStatus::stopped);

  // Together with the music, kept + 1 sounds now play. stopAll stops them all, one more than the
  // limit, so the earliest one is dropped.
  for (std::size_t i = 0; i < kept; ++i) audio.play("tap.mp3");
  audio.stopAll();
  EXPECT_EQ(audio.sounds().size(), kept);
  EXPECT_FALSE(audio.state(music));  // stopped first of all
  // Forgotten ids are as harmless as unknown ones.
  audio.stop(music);
  audio.setVolume(music, 0.5f);
  audio.markFinished(music);
  EXPECT_FALSE(audio.state(music));
  EXPECT_EQ(audio.sounds().size(), kept);
}

TEST(AudioEngine, DeviceGetsResolvedPathsAndMissingFilesStayQuiet) {
  // The process id in the name keeps test processes running side by side out of each other's
  // folder.
  const auto root = std::filesystem::temp_directory_path() / ("hop_audio_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  { std::ofstream(root / "tap.mp3") << "x"; }
  hop::FileLookup files(root.string());
  RecordingDevice dev;
  hop::AudioEngine audio(&dev, &files);
  const int found = audio.play("tap.mp3", false, 0.5f);
  const int missing = audio.play("nope.mp3", true, 1.0f);
  // Only the file that exists reaches the device, with its full path; the missing one leaves no
  // call at all.
  EXPECT_EQ(dev.calls, std::vector<std::string>{"play " + std::to_string(found) + " " + (root / "tap.mp3").string() +
                                                " once 0.500000"});
  EXPECT_EQ(status(audio, missing), SoundStatus::playing);  // the state shows what the game asked for
  std::filesystem::remove_all(root);
}

TEST(AudioEngine, EveryOperationIsTraced) {
  hop::Trace trace;
  std::vector<nlohmann::json> lines;
  trace.setCallback([&](const std::string& l) { lines.push_back(nlohmann::json::parse(l)); });
  hop::AudioEngine audio;
  audio.setTrace(&trace);
  const int id = audio.play("entry_sfx.mp3", false, 0.3f);
  audio.setVolume(id, 0.0f);
  audio.pauseAll();
  audio.resumeAll();
  audio.stop(id);
  // Nothing plays by now, yet the call still writes its line, which makes the sixth.
  audio.stopAll();
  ASSERT_EQ(lines.size(), 6u);
  for (const auto& l : lines) EXPECT_EQ(l.at("kind"), "sound");
  // 0.3f widened to double is about 0.30000001, so this equality needs the trace to write the
  // volume as a short decimal.
  EXPECT_EQ(lines[0], (nlohmann::json{{"t", 0.0}, {"frame", 0}, {"kind", "sound"}, {"op", "play"},
                                      {"file", "entry_sfx.mp3"}, {"id", id}, {"loop", false}, {"volume", 0.3}}));
  EXPECT_EQ(lines[1].at("op"), "volume");
  EXPECT_EQ(lines[1].at("volume"), 0.0);
  const char* ops[] = {"play", "volume", "pause-all", "resume-all", "stop", "stop-all"};
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].at("op"), ops[i]);
  EXPECT_EQ(lines[4].at("id"), id);
}

}  // namespace
