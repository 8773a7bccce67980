#pragma once
// The real mouse and keyboard meet the host's ads first: while a full-window ad shows, and for a
// press that lands on a banner until its release, their events are taken out of SDL's queue
// before the backend reads it and go to the host (through the router) instead of the game.
struct SDL_Window;
class InputRouter;

void takeHostInput(SDL_Window* window, float designWidth, float designHeight, InputRouter& router);
