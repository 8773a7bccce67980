#include "keep_libraries.h"

#ifdef __EMSCRIPTEN__
// The web build loads no shared libraries.
void keepLoadedLibraries() {}
#else
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace {

int loadedCount() {
  int n = 0;
  dl_iterate_phdr([](dl_phdr_info*, size_t, void* count) { return ++*static_cast<int*>(count), 0; }, &n);
  return n;
}

// The libraries the program started with are never unloaded; they come first in the loader's list,
// and everything opened later (the GL driver and what it pulls in) comes after them.
const int gAtStart = loadedCount();

struct Opened {
  int seen = 0;
  std::vector<std::string> names;
};

}  // namespace

void keepLoadedLibraries() {
  Opened opened;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* o = static_cast<Opened*>(data);
        if (o->seen++ >= gAtStart && info->dlpi_name && *info->dlpi_name) o->names.emplace_back(info->dlpi_name);
        return 0;
      },
      &opened);
  // RTLD_NOLOAD only finds what is loaded; RTLD_NODELETE then keeps it past its last dlclose.
  for (const std::string& name : opened.names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif
