/*
 * Plays the game by autopilot for a limited spell and returns how many input events that took. The
 * driver's touches and back presses pass through a counting wrapper to the game's own router, and
 * the wrapper's record of a held finger lets the spell end with it lifted.
 */
#include "autoplay_spell.h"

#include <vector>

#include "autoplay/autoplay.h"
#include "flow/level_table.h"
#include "input_router.h"
#include "monkey_game.h"

namespace {

// The router, counting what goes through it and remembering a finger that is down.
class CountingSink final : public InputSink {
 public:
  explicit CountingSink(InputRouter& router) : router_(router) {}
  void touchBegan(hop::Vec2 p) override { ++events, down = true, at = p, router_.touchBegan(p); }
  void touchMoved(hop::Vec2 p) override { ++events, at = p, router_.touchMoved(p); }
  void touchEnded(hop::Vec2 p) override { ++events, down = false, router_.touchEnded(p); }
  void back() override { ++events, router_.back(); }
  // The host queries are forwarded uncounted, since they deliver no input.
  bool hostTakesInput() const override { return router_.hostTakesInput(); }
  bool hostTakesTouchAt(hop::Vec2 p) const override { return router_.hostTakesTouchAt(p); }
  std::optional<hop::Rect> hostCloseButton() const override { return router_.hostCloseButton(); }
  std::optional<hop::Rect> hostGateAnswer() const override { return router_.hostGateAnswer(); }

  long events = 0;
  bool down = false;
  // Last point of a began or moved touch; meaningful only while down is true.
  hop::Vec2 at;

 private:
  InputRouter& router_;
};

}  // namespace

long autoplaySpell(MonkeyGame& game, double seconds, int firstLevel) {
  std::vector<int> levels;
  // A firstLevel above kLastLevel leaves this list empty.
  for (int n = firstLevel; n <= kLastLevel; ++n) levels.push_back(n);
  AutoplayDriver autoplay(levels, nullptr);
  CountingSink sink(game.input());
  // Measured from the game's current clock, so a spell can follow earlier play.
  const double end = game.time() + seconds;
  while (game.time() < end && !game.quit() && !autoplay.finished())
    game.frames(1, [&] { autoplay.frame(game.engine(), sink); });
  // The loop can stop mid-touch; without this the router would keep a began with no end. The
  // release counts too: one began and two moves return 4.
  if (sink.down) sink.touchEnded(sink.at);
  return sink.events;
}
