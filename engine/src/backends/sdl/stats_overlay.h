#pragma once
// The frame-statistics display: frames per second, frame time, draw calls and triangles in the
// lower-left corner, drawn straight in pixels after the scene.
#include <SDL2/SDL.h>

#include <string>

namespace hop {

class StatsOverlay {
 public:
  // Called once per presented frame with the time the frame took.
  void frameDone(double seconds, int drawCalls, int triangles);
  // Draws the last averaged figures; the renderer's clip must be off.
  void draw(SDL_Renderer* renderer, int pixelHeight) const;
  // The text lines drawn, for tests.
  std::string text() const;

 private:
  double accumulated_ = 0;
  int frames_ = 0;
  double fps_ = 0, ms_ = 0;
  int drawCalls_ = 0, triangles_ = 0;
};

}  // namespace hop
