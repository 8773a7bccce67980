/*
 * Runs the part of a frame that levels share: it presses Next after a moment in view, else passes
 * an unlocked level with its hint on screen to playStep.
 */
#include "autoplay/level_player.h"

#include "autoplay/gestures.h"
#include "autoplay/scene_look.h"
#include "frame/button_rule.h"
#include "frame/level_layer.h"
#include "hop/sprite.h"
#include "toolkit/generator_class2.h"

void LevelPlayer::play(PlayContext& c) {
  const auto* level = dynamic_cast<const LevelLayer*>(c.layer());
  if (!level) return;
  // Tested before the touch lock, so a locked level can still be left through Next.
  if (donePlaying(*level) && pressNext(c, *level)) return;
  if (level->touchLocked) return;
  if (waitsForHint()) {
    const SeenNode* hint = c.look().first(GeneratorClass2::kHintPicture);
    if (!hint || !SceneLook::onScreen(*hint)) return;
  }
  playStep(c, *level);
}

bool LevelPlayer::pressNext(PlayContext& c, const LevelLayer& level) {
  if (!showsArmed(c, level.nextButton, frame::kArmed)) {
    nextSeenAt_ = -1;
    return false;
  }
  // Like a child, it watches the celebration a moment before it goes on.
  if (nextSeenAt_ < 0) nextSeenAt_ = c.now();
  // Next first seen at 10.0 s is pressed from 11.5 s on; until then, true keeps play() from
  // queuing a step.
  if (c.now() - nextSeenAt_ < kCelebrationWatch) return true;
  c.say("level " + std::to_string(c.playing()) + " (" + c.screen() + "): complete, Next pressed");
  c.levelFinished();
  c.tap(worldCentre(*level.nextButton), 3.0);
  return true;
}
