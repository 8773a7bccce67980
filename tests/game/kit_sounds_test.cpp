// The two kinds of sound and the one looping tool sound.
#include <gtest/gtest.h>

#include "hop/audio.h"
#include "kit/sounds.h"
#include "kit_stage.h"

// Plays sounds along the kit's two paths and reads the outcome from the game's audio engine:
// count, volume, loop and status. The gated path starts nothing when MUSIC is 0 and otherwise
// leaves its id in MuteSnd2; the other starts either way with MUSIC as its volume, so at 0 it runs
// unheard. The loop tests give kit::LoopSound pointers to an id and a flag of their own, and
// start() and stop() go by that flag.
TEST(KitSounds, GatedOnlyWithSoundOnAndIntoMuteSnd2_ToolSoundsAlwaysAtVolumeMusic) {
  struct Case {
    int music;
    bool gated;
    bool played;
    float volume;
    bool intoMuteSnd2;
  };
  const Case cases[] = {
      {1, true, true, 1.0f, true},
      {0, true, false, 0, false},
      {1, false, true, 1.0f, false},
      {0, false, true, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "MUSIC " << c.music << (c.gated ? " gated" : " tool"));
    KitStage s(c.music);
    // A marker value, so that an untouched MuteSnd2 can be told from one that was written, even
    // with 0.
    MuteSnd2 = -7;
    const int id = c.gated ? kit::playGated("Tap Button.mp3") : kit::playAtMusicVolume("Tap Button.mp3");
    EXPECT_EQ(s.game.playCount("Tap Button.mp3"), c.played ? 1 : 0);
    EXPECT_EQ(MuteSnd2, c.intoMuteSnd2 ? id : -7);
    if (!c.played) {
      // An id of 0 tells the caller that no sound was started.
      EXPECT_EQ(id, 0);
      continue;
    }
    ASSERT_TRUE(s.game.audio().state(id).has_value());
    EXPECT_FLOAT_EQ(s.game.audio().state(id)->volume, c.volume);
    EXPECT_FALSE(s.game.audio().state(id)->loop);
  }
}

TEST(KitSounds, AsStepsOfASequenceTheyPlayWhenTheSequenceGetsThere) {
  KitStage s(1);
  // The sound steps take no time of their own, so both files start together once the 0.5 s are
  // over, in the order of the sequence.
  s.layer->run(hop::act::seq(hop::act::delay(0.5f), kit::gatedSound(kit::kEntrySound),
                             kit::musicVolumeSound("ZoomOut3.mp3")));
  s.game.advance(0.4);
  EXPECT_TRUE(s.sounds().empty());
  s.game.advance(0.2);
  EXPECT_EQ(s.sounds(), (std::vector<std::string>{"entry_sfx.mp3", "ZoomOut3.mp3"}));
}

TEST(KitSounds, TheLoopSoundStartsOnceAndStopsOnce) {
  for (int music : {1, 0}) {
    SCOPED_TRACE(music);
    KitStage s(music);
    int id = 0;
    int playing = 0;
    // Only the addresses are kept, so both variables must live as long as the loop sound is used.
    const kit::LoopSound loop{&id, &playing};
    loop.stop();  // nothing playing: nothing to stop
    loop.start("ZNV_280721_V1_Towelrub.mp3");
    // The flag is already set, so this second start is ignored and the count stays at 1.
    loop.start("ZNV_280721_V1_Towelrub.mp3");
    EXPECT_EQ(s.game.playCount("ZNV_280721_V1_Towelrub.mp3"), 1);
    EXPECT_EQ(playing, 1);
    ASSERT_TRUE(s.game.audio().state(id).has_value());
    EXPECT_TRUE(s.game.audio().state(id)->loop);
    EXPECT_FLOAT_EQ(s.game.audio().state(id)->volume, static_cast<float>(music));
    loop.stop();
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(s.game.audio().state(id)->status, hop::SoundStatus::stopped);
    loop.start("ZNV_280721_V1_Towelrub.mp3");  // after a stop it starts again
    EXPECT_EQ(s.game.playCount("ZNV_280721_V1_Towelrub.mp3"), 2);
  }
}

TEST(KitSounds, ASoundStartedKeepingTheFlagIsStoppedWhateverTheFlagSays) {
  KitStage s(1);
  int id = 0;
  int playing = 0;
  const kit::LoopSound shower{&id, &playing};
  // The id is stored but the flag stays 0, which is why the ordinary stop() below passes this
  // sound over.
  shower.startKeepingFlag("ZNV_280721_V2ShowerSFX.mp3");
  EXPECT_EQ(playing, 0);
  shower.stop();  // the flag says nothing plays: this stop does nothing
  EXPECT_EQ(s.game.audio().state(id)->status, hop::SoundStatus::playing);
  // Goes by the id alone, so it is the way to end a sound that was started without setting the
  // flag.
  shower.stopWhatever();
  EXPECT_EQ(s.game.audio().state(id)->status, hop::SoundStatus::stopped);
  EXPECT_EQ(playing, 0);
}
