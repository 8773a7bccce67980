/*
 * Builds name strings and action sequences for the caller to run, and converts a nested node's
 * position into a layer's space. Nothing here starts an action itself.
 */
#include "kit/motion.h"

#include <cstdio>
#include <vector>

#include "frame/button_rule.h"
#include "hop/node.h"
#include "kit/sounds.h"

namespace act = hop::act;

namespace kit {

std::string numbered(const char* pattern, int n) {
  // A name longer than 127 characters is cut short.
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, pattern, n);
  return buffer;
}

std::string numbered(const char* pattern, int first, int second) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, pattern, first, second);
  return buffer;
}

act::Action park() { return act::place(frame::kParked); }

act::Action flyBackAndPark(hop::Vec2 to, float seconds, std::function<void()> then) {
  std::vector<act::Action> steps{act::moveTo(seconds, to), park()};
  if (then) steps.push_back(act::call(std::move(then)));
  return act::seqOf(steps);
}

act::Action slideBy(const Slide& slide) {
  std::vector<act::Action> steps;
  if (slide.delay > 0) steps.push_back(act::delay(slide.delay));
  if (slide.sound) steps.push_back(gatedSound(slide.sound));
  act::Action move = act::moveBy(slide.seconds, slide.by);
  // Only the move is eased, so the pause and the sound before it keep their timing.
  steps.push_back(slide.ease.linear() ? move : move.ease(slide.ease));
  return steps.size() == 1 ? steps.front() : act::seqOf(steps);
}

hop::Vec2 pointInLayer(const hop::Node* layer, const hop::Node* node) {
  // A direct child's position is already in layer space; any deeper node goes through world space
  // and must have a parent.
  if (node->parent() == layer) return node->position();
  return layer->convertToNodeSpace(node->parent()->convertToWorldSpace(node->position()));
}

}  // namespace kit
