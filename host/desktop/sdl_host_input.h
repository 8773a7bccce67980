#pragma once
// The real mouse and keyboard meet the host's ads first: while a full-window ad shows, and for a
// press that lands on a banner until its release, their events are taken out of SDL's queue
// before the backend reads it and go to the host (through the router) instead of the game.
// `view` is where the game shows in the window (its mouse coordinates); a press beside it, on a
// band, is nobody's.
#include "hop/view_fit.h"

class InputRouter;

void takeHostInput(const hop::ViewRect& view, hop::Size design, InputRouter& router);
