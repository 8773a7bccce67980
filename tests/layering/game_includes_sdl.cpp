// Compiled only by the layering test, which expects this to fail: the game has no SDL include path.
#include <SDL.h>

int layeringProbe() { return SDL_INIT_VIDEO; }
