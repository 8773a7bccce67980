#pragma once
// The fixed way back to the level map that a parent would take from wherever a child left the
// game: the host's ad closed by its close button (the parent gate by its own), the back key in a
// level, Yes on the exit popup, the play-area popup's close, No on the character unlock question,
// the free character picked, Play on the main screen, and waiting where a screen moves on by
// itself (the loading screens). It never presses back on the main screen (that quits the game).
#include <string>

class MonkeyGame;

// Empty once the level map runs with no transition and no ad over it; otherwise why not, after
// at most `maxSeconds` of game time.
std::string wayBackToLevelMap(MonkeyGame& game, double maxSeconds = 300);
