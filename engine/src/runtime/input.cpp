/*
 * Keeps the list of touches that are down and passes touches and keys on to the event dispatcher,
 * aimed at the running scene. Handlers get a copy of the touch, so the list may change while they
 * run. Moves, ends and cancels for an id that is not listed are ignored.
 */
#include "hop/input.h"

#include <algorithm>

#include "hop/director.h"
#include "hop/engine.h"
#include "hop/scene.h"
#include "hop/trace.h"

namespace hop {

namespace {
void traceInput(Engine& e, const char* op, Vec2 p) {
  if (e.trace().enabled()) e.trace().write("input", {{"op", op}, {"x", p.x}, {"y", p.y}});
}
}  // namespace

// The pointer is good only until a touch is added to or erased from the list.
Touch* Input::find(int id) {
  for (Touch& t : down_)
    if (t.id() == id) return &t;
  return nullptr;
}

const Touch* Input::touch(int id) const {
  for (const Touch& t : down_)
    if (t.id() == id) return &t;
  return nullptr;
}

void Input::touchBegan(Vec2 pt, int id) {
  traceInput(engine_, "began", pt);
  if (find(id)) touchCancelled(pt, id);  // a lost end: close the old touch first
  // Listed even while the director refuses input, so that the later moves and the end of this
  // touch are still recognised.
  down_.emplace_back(id, pt);
  Touch t = down_.back();
  if (engine_.director().acceptsInput())
    engine_.events().touchBegan(engine_.director().runningScene(), t);
}

void Input::touchMoved(Vec2 pt, int id) {
  Touch* t = find(id);
  if (!t) return;
  traceInput(engine_, "moved", pt);
  t->moveTo(pt);
  Touch copy = *t;
  if (engine_.director().acceptsInput())
    engine_.events().touchMoved(engine_.director().runningScene(), copy);
}

void Input::touchEnded(Vec2 pt, int id) {
  Touch* t = find(id);
  if (!t) return;
  traceInput(engine_, "ended", pt);
  t->moveTo(pt);
  Touch copy = *t;
  // The copy is made first because t points into this list. The touch leaves the list before the
  // handlers run, so one that asks for this id gets null.
  std::erase_if(down_, [id](const Touch& d) { return d.id() == id; });
  // The end always reaches the dispatcher, which drops the claims even when input is off.
  engine_.events().touchEnded(
      engine_.director().acceptsInput() ? engine_.director().runningScene() : nullptr, copy);
}

// Works like touchEnded but writes no trace line.
void Input::touchCancelled(Vec2 pt, int id) {
  Touch* t = find(id);
  if (!t) return;
  t->moveTo(pt);
  Touch copy = *t;
  std::erase_if(down_, [id](const Touch& d) { return d.id() == id; });
  engine_.events().touchCancelled(
      engine_.director().acceptsInput() ? engine_.director().runningScene() : nullptr, copy);
}

void Input::keyPressed(int keyCode) {
  if (engine_.director().acceptsInput())
    engine_.events().keyPressed(engine_.director().runningScene(), keyCode);
}

// The release is traced even when input is refused. A press leaves no line, so pressing and
// releasing a key shows up once.
void Input::keyReleased(int keyCode) {
  if (engine_.trace().enabled()) {
    if (keyCode == keys::back)
      engine_.trace().write("input", {{"op", "back"}});
    else
      engine_.trace().write("input", {{"op", "key"}, {"code", keyCode}});
  }
  if (engine_.director().acceptsInput())
    engine_.events().keyReleased(engine_.director().runningScene(), keyCode);
}

}  // namespace hop
