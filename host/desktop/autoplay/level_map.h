#pragma once
// The level buttons of the level map and the level-complete strip, in their scroll views.
class PlayContext;

// Taps the level's button when its scroll view shows it whole, else drags the list towards it.
void tapLevelButton(PlayContext& c, int level);
