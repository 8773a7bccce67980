// Cycles of starting the game on one store, letting it play to a random point and killing it with
// SIGKILL: after each kill every value the game had written is in the file and SQLite finds the
// file sound. BUNNY_KILL_CYCLES sets the number of cycles (a few in CI; make kill runs 1,000).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli_runner.h"

namespace {

using nlohmann::json;

int cycles() {
  const char* n = std::getenv("BUNNY_KILL_CYCLES");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 8;
}

// Starts the game headless on `store` with its trace on a pipe; reads `lines` trace lines, then
// kills it. Returns every whole trace line it wrote before it died.
std::vector<std::string> playAndKill(const std::string& store, unsigned seed, int lines) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    const std::string s = std::to_string(seed);
    execl(BUNNY_CARE_BIN, BUNNY_CARE_BIN, "--headless", "--autoplay", "--seed", s.c_str(), "--store", store.c_str(),
          "--trace", "-", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::vector<std::string> read;
  std::string pending;
  char buffer[4096];
  const auto readSome = [&] {
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
      read.push_back(pending.substr(0, nl));
      pending.erase(0, nl + 1);
    }
    return true;
  };
  while (static_cast<int>(read.size()) < lines && readSome()) {
  }
  kill(child, SIGKILL);
  // The game ran on while the pipe held what we had not read yet: those lines are part of what it
  // did before the kill, and its store may hold their values.
  while (readSome()) {
  }
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return read;
}

// The file's rows, and whether SQLite's integrity check passes.
bool readStore(const std::string& path, std::map<std::string, long long>& rows) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  bool ok = false;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    ok = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
  sqlite3_finalize(st);
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW)
      rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return ok;
}

}  // namespace

TEST(StoreKill, EveryValueWrittenBeforeAKillIsThereAndTheFileIsSound) {
  TempDir dir;
  const std::string store = dir.file("store.sqlite");
  std::mt19937 random(20261223);
  std::map<std::string, long long> expected;  // the last value of every key the game wrote
  int kills = 0;
  for (int cycle = 0; cycle < cycles(); ++cycle) {
    const int lines = std::uniform_int_distribution<int>(1, 4000)(random);
    const std::vector<std::string> trace = playAndKill(store, static_cast<unsigned>(cycle), lines);
    ASSERT_FALSE(trace.empty()) << "cycle " << cycle << ": the game wrote no trace";
    ++kills;
    // A set is traced once it is committed: every traced set is in the file, the last one too.
    for (const std::string& line : trace) {
      const json j = json::parse(line, nullptr, false);
      if (!j.is_object() || j.value("kind", "") != "store" || j.value("op", "") != "set") continue;
      const std::string key = j.value("key", "");
      expected[key] = j["value"].is_boolean() ? j["value"].get<bool>() : j.value("value", 0LL);
    }
    std::map<std::string, long long> rows;
    ASSERT_TRUE(readStore(store, rows)) << "cycle " << cycle << ": integrity check failed";
    for (const auto& [key, value] : expected) {
      const auto it = rows.find(key);
      ASSERT_NE(it, rows.end()) << "cycle " << cycle << ": " << key << " lost";
      EXPECT_EQ(it->second, value) << "cycle " << cycle << ": " << key;
    }
  }
  EXPECT_EQ(kills, cycles());
  EXPECT_FALSE(expected.empty());  // the game did write something to keep
}
