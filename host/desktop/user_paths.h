#pragma once
// Where the game keeps its store and finds its assets when the command line does not say.
#include <string>

// $XDG_DATA_HOME/bunny-care/store.sqlite, or ~/.local/share/bunny-care/store.sqlite; the folder
// is created when missing. Empty, with *error set, when there is no home folder or it cannot be
// created.
std::string defaultStorePath(std::string* error);

// The pack built with this binary, else "../assets" next to the executable; empty when neither
// exists.
std::string defaultAssetsDir();

// Creates the folder that will hold `file` (nothing to do for a bare file name); false with
// *error set when that fails.
bool makeParentFolder(const std::string& file, std::string* error);
