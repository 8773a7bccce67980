#pragma once
// The persistent key-value store: integers and booleans with defaults, on one SQLite file in WAL
// mode, one row per key. (In the browser build the file keeps a rollback journal instead: the
// browser's file system has no shared memory for the log's index.)
//
// When writes reach the disk: every set is committed at once (it survives the process being
// killed from then on); flush() checkpoints the write-ahead log into the database file and syncs
// it, so the values also survive a power loss. Reads are served from memory.
//
// One game per store: the file is taken (SQLite's exclusive locking) when the store opens and
// held while it lives. A second store on a file in use says so in the log at once and keeps its
// values in memory for the run, leaving the file to the first.
//
// A missing file starts empty. A file that cannot be opened or is not a sound database is moved
// aside as "<file>.corrupt-<timestamp>" (never deleted; one log line names both paths) and a new
// store starts. So is a sound file this store cannot use as it is: a kv that is not the table it
// makes (a view, no key, someone else's trigger or index), or values that are not 32-bit integers;
// the values it could read go on in the new store. A write-ahead log without its file is moved
// aside the same way. If no file can be used at all, the store keeps working in memory for the
// run and says so in the log; so it does, without touching the file, when the file is in a
// read-only place.
//
// Every set is traced after it is committed, so a set traced by a store on a file is kept.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace hop {

class Trace;

class Store {
 public:
  // An empty path (or ":memory:") keeps the store in memory only.
  explicit Store(std::string path);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // The value of key, or def when the key is missing (or holds something that is not a 32-bit
  // integer).
  int integer(std::string_view key, int def = 0);
  void setInteger(std::string_view key, int value);
  bool boolean(std::string_view key, bool def = false);
  void setBoolean(std::string_view key, bool value);

  // Makes every value set so far durable on disk (see above).
  void flush();

  // Each get/set/flush writes a `store` trace line {op, key, value} to it; nullptr for none.
  void setTrace(Trace* trace) { trace_ = trace; }
  // Called after each value that reached the file and after each flush of the file: a host that
  // keeps the file somewhere else as well (a browser copies it into its IndexedDB) copies it then.
  // Never called while the store runs from memory.
  void setSavedHook(std::function<void()> hook) { saved_ = std::move(hook); }

  const std::string& path() const { return path_; }
  // True while values go to a file (false for a memory store or after the file could not be used).
  bool persistent() const { return db_ != nullptr && !memoryOnly_; }
  // Where a bad file was moved on open, or empty.
  const std::string& setAsidePath() const { return setAside_; }

 private:
  bool openFile();
  std::string schemaProblem();
  bool loadAll(std::vector<std::string>& badKeys);
  void carry(const std::map<std::string, std::int64_t, std::less<>>& carried);
  void closeDb();
  void setAsideOrphanLog();
  // Moves the file (and its log) aside; one log line "<path> <why>; moved it to ... and <then>".
  bool setAside(const std::string& why, const std::string& then);
  void writeValue(std::string_view key, std::int64_t value);

  std::string path_;
  std::string setAside_;
  std::string openError_;
  sqlite3* db_ = nullptr;
  bool memoryOnly_ = false;
  std::map<std::string, std::int64_t, std::less<>> values_;
  Trace* trace_ = nullptr;
  std::function<void()> saved_;
};

}  // namespace hop
