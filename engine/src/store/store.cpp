#include "hop/store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "hop/log.h"
#include "hop/trace.h"

namespace hop {
namespace fs = std::filesystem;
namespace {

// Runs one statement that returns no rows we need. Returns the SQLite result code.
int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// A name beside `file` that nothing has yet: "<file>.corrupt-<timestamp><suffix>", numbered when
// that is taken.
std::string asideName(const std::string& file, const std::string& suffix) {
  std::error_code ec;
  std::string aside = file + ".corrupt-" + timestamp() + suffix;
  for (int n = 1; fs::exists(aside, ec); ++n) aside = file + ".corrupt-" + timestamp() + "-" + std::to_string(n) + suffix;
  return aside;
}

// The one table of a store. SQLite keeps "CREATE TABLE " and this in the schema.
constexpr std::string_view kTable = "kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
// How long opening waits for a file someone else is writing at that moment. A game holds its store
// for its whole run, so this is short: a second game says so at once.
constexpr int kOpenWaitMs = 200;

// A key from the file, shortened for a log line.
std::string cut(std::string_view key) {
  constexpr std::size_t kMax = 60;
  return key.size() <= kMax ? std::string(key) : std::string(key.substr(0, kMax)) + "...";
}

#ifdef __EMSCRIPTEN__
// The browser's file system cannot share the memory that a write-ahead log's index lives in:
// there each commit goes into the file itself, a rollback journal beside it while it is written.
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE";
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
#endif

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// True when the folder (or the file, if it exists) cannot be written: a store there could not
// even keep its write-ahead log.
bool readOnly(const fs::path& file) {
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  const auto denied = [](const fs::path& p) { return ::access(p.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS); };
  std::error_code ec;
  return denied(folder) || (fs::exists(file, ec) && denied(file));
}

}  // namespace

Store::Store(std::string path) : path_(std::move(path)) {
  if (path_.empty() || path_ == ":memory:") {
    memoryOnly_ = true;
    return;
  }
  std::error_code ec;
  const fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  const bool cannotMakeFolder = ec == std::errc::permission_denied || ec == std::errc::read_only_file_system;
  if (cannotMakeFolder || readOnly(path_)) {
    memoryOnly_ = true;
    log(LogLevel::error, "store: \"" + path_ + "\" is in a read-only place; values are kept in memory for this run only");
    return;
  }

  setAsideOrphanLog();
  if (openFile()) return;
  if (memoryOnly_) return;  // the file is fine but cannot be used now, or was dealt with
  // Only a regular file is ever moved aside (never a folder or a device given by mistake).
  std::error_code existsEc;
  if (fs::is_regular_file(path_, existsEc)) {
    if (setAside("is not a readable store (" + openError_ + ")", "started a new store") && openFile()) return;
  }
  closeDb();
  values_.clear();
  memoryOnly_ = true;
  log(LogLevel::error, "store: cannot use \"" + path_ + "\"; values are kept in memory for this run only");
}

Store::~Store() { closeDb(); }

// Opens path_, takes it for this store alone and reads every row into memory. False (with the
// database closed) when the file is not a usable store; sets memoryOnly_ when the file is in use
// by another game, or when it had to be set aside and no new one could be made.
bool Store::openFile() {
  values_.clear();
  openError_.clear();
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    openError_ = sqlite3_errstr(rc);
    closeDb();
    return false;
  }
  // A file that turns out bad is set aside as it was found: closing it must not fold its
  // write-ahead log into it. Turned back on once the file is taken.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db_, kOpenWaitMs);
  // One game per store: the first read takes the file for as long as the store lives, so a second
  // game on it learns at once that it is taken, instead of both reading the same counts and the
  // last one to write winning.
  rc = exec(db_, "PRAGMA locking_mode=EXCLUSIVE");
  if (rc == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(check);
      const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
      rc = (text != nullptr && std::string_view(reinterpret_cast<const char*>(text)) == "ok") ? SQLITE_OK
           : rc == SQLITE_ROW                                                                   ? SQLITE_CORRUPT
                                                                                                : rc;
    }
    sqlite3_finalize(check);
  }
  if (isBusy(rc)) {
    // Another game holds the file: it is not ours to move. Run from memory instead.
    log(LogLevel::error, "store: \"" + path_ + "\" is in use by another game; values are kept in memory for this run only");
    closeDb();
    memoryOnly_ = true;
    return false;
  }
  std::string unusable;
  std::vector<std::string> badKeys;
  if (rc == SQLITE_OK) {
    unusable = schemaProblem();
    // What can be read is read even from a kv that cannot be written: it goes on in a new file.
    if (!loadAll(badKeys) && unusable.empty()) rc = SQLITE_ERROR;
  }
  if (rc != SQLITE_OK) {
    openError_ = rc == SQLITE_ERROR ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    closeDb();
    return false;
  }
  if (!unusable.empty() || !badKeys.empty()) {
    // A sound file that this store cannot write, or that holds values it cannot read: kept aside
    // whole, and what could be read goes on in a new file.
    std::string why = unusable;
    if (!badKeys.empty()) {
      why = "holds " + std::to_string(badKeys.size()) + " value(s) that are not 32-bit integers (";
      for (std::size_t k = 0; k < badKeys.size() && k < 3; ++k) why += (k ? ", \"" : "\"") + cut(badKeys[k]) + "\"";
      why += badKeys.size() > 3 ? ", ...)" : ")";
    }
    std::map<std::string, std::int64_t, std::less<>> carried = std::move(values_);
    closeDb();
    const std::size_t n = carried.size();
    if (!setAside(why, "started a new store with the " + std::to_string(n) + (n == 1 ? " value" : " values") +
                           " it could read") ||
        !openFile()) {
      if (!memoryOnly_) log(LogLevel::error, "store: cannot use \"" + path_ + "\"; values are kept in memory for this run only");
      closeDb();
      memoryOnly_ = true;
      values_ = std::move(carried);
      return true;  // dealt with: the constructor has nothing more to try
    }
    carry(carried);
    return true;
  }
  rc = exec(db_, kJournalMode);
  if (rc == SQLITE_OK) rc = exec(db_, "PRAGMA synchronous=NORMAL");
  if (rc == SQLITE_OK) rc = exec(db_, ("CREATE TABLE IF NOT EXISTS " + std::string(kTable)).c_str());
  if (rc != SQLITE_OK) {
    if (isBusy(rc)) {
      log(LogLevel::error, "store: \"" + path_ + "\" is in use by another game; values are kept in memory for this run only");
      closeDb();
      memoryOnly_ = true;
      return false;
    }
    openError_ = sqlite3_errmsg(db_);
    closeDb();
    return false;
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // From now on a write never waits (the file is ours; this is only a guard).
  sqlite3_busy_timeout(db_, 0);
  return true;
}

// Empty when kv is missing (it is made) or exactly as this store makes it; else what is wrong.
// Anything else (a view, no key, a trigger or an index of someone else's) could refuse or change
// the writes of the run.
std::string Store::schemaProblem() {
  sqlite3_stmt* st = nullptr;
  std::string problem;
  if (sqlite3_prepare_v2(db_, "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = 'kv' COLLATE NOCASE OR name = 'kv' COLLATE NOCASE",
                         -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return "cannot be written as it is (its schema cannot be read)";
  }
  while (problem.empty() && sqlite3_step(st) == SQLITE_ROW) {
    const auto text = [&](int col) {
      const unsigned char* t = sqlite3_column_text(st, col);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    const std::string type = text(0), name = text(1), sql = text(2);
    if (type == "table" && name == "kv" && sql == "CREATE TABLE " + std::string(kTable)) {
      // the store's own table
    } else if (type == "index" && name == "sqlite_autoindex_kv_1" && sql.empty()) {
      // the key's own index
    } else if (type == "table" && name == "kv") {
      problem = "cannot be written as it is (its kv table is not laid out as the store makes it)";
    } else if (type == "view") {
      problem = "cannot be written as it is (its kv is a view)";
    } else {
      problem = "cannot be written as it is (its " + type + " '" + cut(name) + "' on kv could refuse or change writes)";
    }
  }
  sqlite3_finalize(st);
  return problem;  // no kv at all is fine too: it is made
}

void Store::carry(const std::map<std::string, std::int64_t, std::less<>>& carried) {
  exec(db_, "BEGIN");
  for (const auto& [key, value] : carried) writeValue(key, value);
  if (exec(db_, "COMMIT") != SQLITE_OK) {
    log(LogLevel::error, "store: could not carry the values into \"" + path_ + "\": " + sqlite3_errmsg(db_) +
                             " (they hold for this run)");
    exec(db_, "ROLLBACK");
  }
}

// What a kill between the two renames of a set-aside leaves: a write-ahead log whose database is
// gone. Opened as it is, it would be replayed into a new file or thrown away; it is kept aside.
void Store::setAsideOrphanLog() {
  std::error_code ec;
  const std::string wal = path_ + "-wal";
  if (fs::exists(path_, ec) || !fs::is_regular_file(wal, ec)) return;
  const std::string aside = asideName(path_, "-wal");
  fs::rename(wal, aside, ec);
  fs::remove(path_ + "-shm", ec);
  log(LogLevel::error, "store: \"" + wal + "\" has no store file beside it; " +
                           (ec ? "could not move it aside: " + ec.message() : "moved it to \"" + aside + "\""));
}

bool Store::loadAll(std::vector<std::string>& badKeys) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    // No kv yet: a new store.
    return sqlite3_errmsg(db_) == std::string_view("no such table: kv");
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(st, 0);
    if (key == nullptr) continue;
    const std::string k(reinterpret_cast<const char*>(key), static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    const sqlite3_int64 v = sqlite3_column_int64(st, 1);
    if (sqlite3_column_type(st, 1) != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) {
      badKeys.push_back(k);
      continue;
    }
    values_[k] = v;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    values_.clear();
    badKeys.clear();
    return false;
  }
  return true;
}

void Store::closeDb() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool Store::setAside(const std::string& why, const std::string& then) {
  const std::string aside = asideName(path_, "");
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (ec) {
    log(LogLevel::error, "store: \"" + path_ + "\" " + why + " and could not be moved to \"" + aside + "\": " + ec.message());
    return false;
  }
  // The write-ahead log belongs to the bad file: keep it next to it. The shared-memory index is
  // rebuilt from scratch, so it is simply dropped.
  std::error_code walEc;
  if (fs::exists(path_ + "-wal", walEc)) fs::rename(path_ + "-wal", aside + "-wal", walEc);
  fs::remove(path_ + "-shm", walEc);
  setAside_ = aside;
  log(LogLevel::error, "store: \"" + path_ + "\" " + why + "; moved it to \"" + aside + "\" and " + then);
  return true;
}

int Store::integer(std::string_view key, int def) {
  const auto it = values_.find(key);
  const int v = it != values_.end() ? static_cast<int>(it->second) : def;
  if (trace_ != nullptr) trace_->write("store", {{"op", "get"}, {"key", key}, {"value", v}});
  return v;
}

bool Store::boolean(std::string_view key, bool def) {
  const auto it = values_.find(key);
  const bool v = it != values_.end() ? it->second != 0 : def;
  if (trace_ != nullptr) trace_->write("store", {{"op", "get"}, {"key", key}, {"value", v}});
  return v;
}

// A set is traced once it is committed: a traced set of a store on a file is in the file.
void Store::setInteger(std::string_view key, int value) {
  writeValue(key, value);
  if (trace_ != nullptr) trace_->write("store", {{"op", "set"}, {"key", key}, {"value", value}});
}

void Store::setBoolean(std::string_view key, bool value) {
  writeValue(key, value ? 1 : 0);
  if (trace_ != nullptr) trace_->write("store", {{"op", "set"}, {"key", key}, {"value", value}});
}

void Store::writeValue(std::string_view key, std::int64_t value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  if (db_ == nullptr || memoryOnly_) return;
  // Autocommit: the row is in the write-ahead log when this returns.
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_,
                              "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                              -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 2, value);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (isBusy(rc)) {
    log(LogLevel::error, "store: \"" + path_ + "\" is in use by another game; values are kept in memory for this run only");
    closeDb();
    memoryOnly_ = true;
    return;
  }
  if (rc != SQLITE_DONE) {
    log(LogLevel::error, "store: could not write \"" + std::string(key) + "\" to \"" + path_ + "\": " + sqlite3_errmsg(db_) +
                             " (the value holds for this run)");
    return;
  }
  if (saved_) saved_();
}

void Store::flush() {
  if (trace_ != nullptr) trace_->write("store", {{"op", "flush"}});
  if (db_ == nullptr || memoryOnly_) return;
  // Moves the log into the database file and syncs it. A reader holding the log open only delays
  // this: the values are already committed.
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK && !isBusy(rc)) {
    log(LogLevel::error, "store: flushing \"" + path_ + "\" failed: " + sqlite3_errmsg(db_));
    return;
  }
  if (saved_) saved_();
}

}  // namespace hop
