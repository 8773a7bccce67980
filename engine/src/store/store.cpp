#include "hop/store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>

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

  if (openFile()) return;
  if (memoryOnly_) return;  // the file is fine but cannot be used now; it was left alone
  // Only a regular file is ever moved aside (never a folder or a device given by mistake).
  std::error_code existsEc;
  if (fs::is_regular_file(path_, existsEc)) {
    setAside("not a readable store (" + openError_ + ")");
    if (openFile()) return;
  }
  closeDb();
  values_.clear();
  memoryOnly_ = true;
  log(LogLevel::error, "store: cannot use \"" + path_ + "\"; values are kept in memory for this run only");
}

Store::~Store() { closeDb(); }

// Opens path_ and reads every row into memory. False (with the database closed) when the file is
// not a usable store; sets memoryOnly_ when the file is merely in use by someone else.
bool Store::openFile() {
  values_.clear();
  openError_.clear();
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    openError_ = sqlite3_errstr(rc);
    closeDb();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  rc = exec(db_, kJournalMode);
  if (rc == SQLITE_OK) rc = exec(db_, "PRAGMA synchronous=NORMAL");
  if (rc == SQLITE_OK) {
    rc = exec(db_, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
  }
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
  if (rc == SQLITE_OK && loadAll()) {
    // From now on a write never waits: one that finds the file locked leaves it for the run.
    sqlite3_busy_timeout(db_, 0);
    return true;
  }
  openError_ = rc == SQLITE_OK ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);

  if (isBusy(rc)) {
    // Another process holds the file: it is not ours to move. Run from memory instead.
    log(LogLevel::error, "store: \"" + path_ + "\" is locked by another process; values are kept in memory for this run only");
    closeDb();
    memoryOnly_ = true;
    return false;
  }
  closeDb();
  return false;
}

bool Store::loadAll() {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(st, 0);
    if (key == nullptr) continue;
    const std::string k(reinterpret_cast<const char*>(key), static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    const sqlite3_int64 v = sqlite3_column_int64(st, 1);
    if (sqlite3_column_type(st, 1) != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) {
      log(LogLevel::warning, "store: ignoring key \"" + k + "\" in \"" + path_ + "\": its value is not a 32-bit integer");
      continue;
    }
    values_[k] = v;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    values_.clear();
    return false;
  }
  return true;
}

void Store::closeDb() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Store::setAside(const std::string& why) {
  std::string aside = path_ + ".corrupt-" + timestamp();
  std::error_code ec;
  for (int n = 1; fs::exists(aside, ec); ++n) aside = path_ + ".corrupt-" + timestamp() + "-" + std::to_string(n);
  fs::rename(path_, aside, ec);
  if (ec) {
    log(LogLevel::error, "store: \"" + path_ + "\" is " + why + " and could not be moved to \"" + aside + "\": " + ec.message());
    return;
  }
  // The write-ahead log belongs to the bad file: keep it next to it. The shared-memory index is
  // rebuilt from scratch, so it is simply dropped.
  std::error_code walEc;
  if (fs::exists(path_ + "-wal", walEc)) fs::rename(path_ + "-wal", aside + "-wal", walEc);
  fs::remove(path_ + "-shm", walEc);
  setAside_ = aside;
  log(LogLevel::error, "store: \"" + path_ + "\" is " + why + "; moved it to \"" + aside + "\" and started a new store");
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

void Store::setInteger(std::string_view key, int value) {
  if (trace_ != nullptr) trace_->write("store", {{"op", "set"}, {"key", key}, {"value", value}});
  writeValue(key, value);
}

void Store::setBoolean(std::string_view key, bool value) {
  if (trace_ != nullptr) trace_->write("store", {{"op", "set"}, {"key", key}, {"value", value}});
  writeValue(key, value ? 1 : 0);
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
    log(LogLevel::error, "store: \"" + path_ + "\" is locked by another process; values are kept in memory for this run only");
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
