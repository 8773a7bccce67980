#pragma once
// A spell of the built-in autoplay in the middle of a monkey's life: a child who, for a while,
// plays properly. It picks the game up wherever the monkey left it and plays towards the end of
// a level (its celebration, Next, the level-complete screen, a mini-game's result popup), which
// random touches rarely reach; then the monkey goes on from there.
class MonkeyGame;

// The autoplay plays for up to `seconds` of game time (less once it has nothing left to play),
// aiming at levels `firstLevel` to 9. A finger it left down is lifted. The events it sent.
long autoplaySpell(MonkeyGame& game, double seconds, int firstLevel);
