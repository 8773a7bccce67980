/*
 * Carries the game's calls over to JavaScript: the EM_JS bodies run in the page, and the functions
 * in namespace page wrap them for callers that use std::string and bool. Text crosses as a char
 * pointer that UTF8ToString reads during the call, so c_str() only has to live that long.
 */
#include "page_script.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, bunny_page_message, (const char* text), {
  if (typeof bunnyPage !== 'undefined') bunnyPage.showMessage(UTF8ToString(text));
});
EM_JS(void, bunny_page_first_frame, (), {
  if (typeof bunnyPage !== 'undefined') bunnyPage.firstFrameShown();
});
EM_JS(void, bunny_page_save_store, (), {
  if (typeof bunnyPage !== 'undefined') bunnyPage.saveStore();
});
EM_JS(void, bunny_page_ended, (int code), {
  if (typeof bunnyPage !== 'undefined') bunnyPage.gameEnded(code);
});
// Without a bunnyData object or its mustWait function the chain gives 0, so the game does not
// wait.
EM_JS(int, bunny_page_must_wait, (const char* screen), {
  return typeof bunnyData !== 'undefined' && typeof bunnyData.mustWait === 'function' &&
         bunnyData.mustWait(UTF8ToString(screen)) ? 1 : 0;
});
// clang-format on

namespace page {

std::string query() {
  // The text sits in a buffer that emscripten reuses on a later call, so it is copied into a
  // std::string here.
  const char* text = emscripten_run_script_string("typeof location !== 'undefined' ? location.search : ''");
  return text ? text : "";
}

void showMessage(const std::string& text) { bunny_page_message(text.c_str()); }
void firstFrameShown() { bunny_page_first_frame(); }
void saveStore() { bunny_page_save_store(); }
void gameEnded(int code) { bunny_page_ended(code); }
bool mustWaitForData(const std::string& screen) { return bunny_page_must_wait(screen.c_str()) != 0; }

}  // namespace page
