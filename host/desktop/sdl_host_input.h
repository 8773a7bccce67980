#pragma once
// The real mouse and keyboard while the host shows a full-window ad: their events are taken out
// of SDL's queue before the backend reads it and go to the host (through the router) instead of
// the game.
struct SDL_Window;
class InputRouter;

void takeHostInput(SDL_Window* window, float designWidth, float designHeight, InputRouter& router);
