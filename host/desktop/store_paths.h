#pragma once
// Paths of the command line that must not be the store: a trace, a script or screenshots written
// over the store's file (or its write-ahead log and index) would destroy it before it is read.
#include <string>
#include <utility>
#include <vector>

// The first of `named` ({what to call it, path}) that is `store`, "<store>-wal" or "<store>-shm",
// however it is spelled (relative, through "..", a symbolic or hard link); the files need not
// exist yet. Empty, or an error text naming it. An empty path or "-" (stdout) is never the store.
std::string clashWithStore(const std::string& store, const std::vector<std::pair<std::string, std::string>>& named);
