/*
 * Each helper makes its gesture through finger(), then rest() holds back the next decision.
 */
#include "autoplay/screen_player.h"

#include "autoplay/finger.h"

void PlayContext::tap(hop::Vec2 p, double seconds) {
  finger().tap(p);
  rest(seconds);
}

void PlayContext::drag(hop::Vec2 from, hop::Vec2 to, int frames, double seconds) {
  finger().drag(from, to, frames);
  rest(seconds);
}
