#pragma once
// What the game's side asks of the page's own script (page.js, the `bunnyPage` object): each call
// does nothing when that script is missing.
#include <string>

namespace page {

// The address's search part ("?autoplay=1&seed=7", or "").
std::string query();
// Shows `text` on the page in place of the game (the element with id "message").
void showMessage(const std::string& text);
// The game's first frame is on the screen: the console line "first frame shown".
void firstFrameShown();
// The store file changed: copy the store folder into IndexedDB (one transaction, made now).
void saveStore();
// The game has ended (its main screen's back key, or the run was over): the page says so and
// offers to play again. `code` is the run's exit code.
void gameEnded(int code);
// True while the pictures and sounds that `screen` leads to have not arrived yet (the page loads
// the pack in parts).
bool mustWaitForData(const std::string& screen);

}  // namespace page
