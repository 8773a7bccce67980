#pragma once
// What playing any level takes, done once here: the level waits for the child when its touch lock
// is off and its hint shows; when its Next button has come into view, the player watches the
// celebration a moment and presses Next. A level's own player only says what to do at a step:
//
//   class View2Player final : public LevelPlayerOf<View2> {
//     void playStep(PlayContext& c, const View2& level) override { ... rubClean / dragOnto / c.tap ... }
//   };
//
// and is listed in the level table (level_players.cpp).
#include "autoplay/screen_player.h"

class LevelLayer;

class LevelPlayer : public ScreenPlayer {
 public:
  // Seconds the player watches the celebration after Next has shown before it presses Next.
  static constexpr double kCelebrationWatch = 1.5;

  void play(PlayContext& c) final;

 protected:
  // The level waits for the child: queue one gesture (or nothing, to look again next frame).
  virtual void playStep(PlayContext& c, const LevelLayer& level) = 0;
  // Whether the level shows its hint before every step; a level that waits without one says false.
  virtual bool waitsForHint() const { return true; }
  // Whether the player is done with the level once its Next button shows. A level whose Next comes
  // before the child has tried everything (dress-up) says when the player has.
  virtual bool donePlaying(const LevelLayer&) const { return true; }

 private:
  // Presses Next once it has been in view for kCelebrationWatch; true while Next is in view.
  bool pressNext(PlayContext& c, const LevelLayer& level);
  double nextSeenAt_ = -1;
};

// The same with the level's own class, for a level player's playStep.
template <class Level>
class LevelPlayerOf : public LevelPlayer {
 protected:
  virtual void playStep(PlayContext& c, const Level& level) = 0;

 private:
  void playStep(PlayContext& c, const LevelLayer& level) final {
    if (const auto* own = dynamic_cast<const Level*>(&level)) playStep(c, *own);
  }
};
