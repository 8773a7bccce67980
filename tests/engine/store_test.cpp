#include "hop/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hop/log.h"
#include "hop/trace.h"
#include "killed_child.h"

namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  // The folder is named after the process and the running test, and is emptied first in case an
  // earlier run left one with the same name. The database file itself is not created here, so a
  // test's first Store starts from nothing.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hop_store_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "store.db").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string path_;
};

std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Collects the log lines written while it lives.
struct LogCapture {
  hop::Trace trace;
  std::vector<std::string> msgs;
  hop::Trace* before;
  LogCapture() {
    trace.setCallback([this](const std::string& line) { msgs.push_back(nlohmann::json::parse(line).at("msg")); });
    before = hop::setLogTrace(&trace);
  }
  ~LogCapture() { hop::setLogTrace(before); }
};

TEST_F(StoreTest, MissingKeysGiveTheDefaultsAndValuesOutliveTheStore) {
  {
    hop::Store s(path_);
    EXPECT_TRUE(s.persistent());
    EXPECT_EQ(s.integer("LevelPlay1"), 0);
    EXPECT_EQ(s.integer("LevelPlay1", 42), 42);
    EXPECT_FALSE(s.boolean("FirstTimeRateUs"));
    EXPECT_TRUE(s.boolean("FirstTimeRateUs", true));
    s.setInteger("LevelPlay1", 3);
    s.setInteger("LevelPlay1", s.integer("LevelPlay1") + 1);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so the
    // plain literal with a minus sign would have a wider type.
    s.setInteger("Negative", -2147483647 - 1);
    s.setBoolean("FirstTimeRateUs", true);
    s.setBoolean("Off", false);
    s.flush();
  }
  hop::Store s(path_);
  EXPECT_EQ(s.integer("LevelPlay1"), 4);
  EXPECT_EQ(s.integer("Negative"), -2147483647 - 1);
  EXPECT_TRUE(s.boolean("FirstTimeRateUs"));
  EXPECT_FALSE(s.boolean("Off", true));  // a stored false is not the default
  EXPECT_EQ(s.integer("LevelPlay2", 9), 9);
}

TEST_F(StoreTest, FlushedAndCommittedValuesSurviveSigkill) {
  ASSERT_TRUE(diesOfSigkillAfter([&] {
    hop::Store s(path_);
    s.setInteger("LevelPlay5", 7);
    s.setBoolean("FirstTimeRateUs", true);
    s.flush();
    // Set after the flush: every set is committed at once, so this one must survive too.
    s.setInteger("Selected_LockOpen_2_3", 1);
    kill(getpid(), SIGKILL);  // before the store closes
  }));

  hop::Store s(path_);
  EXPECT_TRUE(s.setAsidePath().empty());
  EXPECT_EQ(s.integer("LevelPlay5"), 7);
  EXPECT_TRUE(s.boolean("FirstTimeRateUs"));
  EXPECT_EQ(s.integer("Selected_LockOpen_2_3"), 1);
}

TEST_F(StoreTest, CorruptFileIsKeptAsideAndANewStoreStarts) {
  // A real store cut after its first page: its table lives on pages that are gone.
  std::string truncated;
  {
    hop::Store s(path_);
    // Two thousand rows are far more than one page holds, so the cut below is sure to lose data.
    for (int i = 0; i < 2000; ++i) s.setInteger("key number " + std::to_string(i), i);
    s.flush();
  }
  truncated = slurp(path_).substr(0, 4096);
  std::string garbage = "this is not a database at all";
  // A fixed pattern makes the file the same on each run. It pushes the garbage past 4096 bytes, so
  // it is not refused merely for being short.
  for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 131) & 0xff));

  for (const std::string& bad : {garbage, truncated}) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    { std::ofstream(path_, std::ios::binary) << bad; }

    LogCapture logs;
    std::string aside;
    {
      hop::Store s(path_);
      aside = s.setAsidePath();
      ASSERT_FALSE(aside.empty());
      EXPECT_EQ(aside.rfind(path_ + ".corrupt-", 0), 0u) << aside;
      EXPECT_EQ(slurp(aside), bad);  // kept, byte for byte
      EXPECT_TRUE(s.persistent());
      EXPECT_EQ(s.integer("key number 5", -1), -1);
      EXPECT_FALSE(s.boolean("FirstTimeRateUs"));
      s.setInteger("LevelPlay1", 2);
      s.flush();
    }
    // One line naming both the bad file and where it went.
    int naming = 0;
    for (const auto& m : logs.msgs) naming += m.find(path_) != std::string::npos && m.find(aside) != std::string::npos;
    EXPECT_EQ(naming, 1);

    // The first Store has closed by now. Opening the path again must find the new, sound file:
    // nothing is set aside a second time, and the copy kept earlier is unchanged.
    hop::Store again(path_);
    EXPECT_TRUE(again.setAsidePath().empty());
    EXPECT_EQ(again.integer("LevelPlay1"), 2);
    EXPECT_EQ(slurp(aside), bad);
  }
}

TEST_F(StoreTest, TheSavedHookFollowsEveryWriteThatReachedTheFileAndEveryFlush) {
  // A host that copies the file elsewhere (the browser) must hear of every value on disk, and of
  // none that is only in memory.
  int saved = 0;
  {
    hop::Store s(path_);
    s.setSavedHook([&] { ++saved; });
    s.setInteger("LevelPlay1", 1);
    EXPECT_EQ(saved, 1);
    s.setBoolean("FirstTimeRateUs", true);
    s.flush();
    EXPECT_EQ(saved, 3);
    s.integer("LevelPlay1");  // reads save nothing
    EXPECT_EQ(saved, 3);
  }
  saved = 0;
  hop::Store memory("");
  memory.setSavedHook([&] { ++saved; });
  memory.setInteger("LevelPlay1", 2);
  memory.flush();
  EXPECT_EQ(saved, 0);
}

TEST_F(StoreTest, UnusablePathRunsFromMemoryAndTouchesNothing) {
  // A folder where the file should be: it must not be moved, and the game still runs.
  fs::create_directories(path_);
  LogCapture logs;
  hop::Store s(path_);
  EXPECT_FALSE(s.persistent());
  EXPECT_TRUE(s.setAsidePath().empty());
  EXPECT_TRUE(fs::is_directory(path_));
  s.setInteger("LevelPlay1", 5);
  s.flush();
  EXPECT_EQ(s.integer("LevelPlay1"), 5);
  EXPECT_FALSE(logs.msgs.empty());
}

// One game per store: a second store on a file in use says so at once and runs from memory; the
// first keeps the file, and its counts, to itself for as long as it lives.
TEST_F(StoreTest, AStoreInUseIsLeftToItsGameAndTheSecondRunsFromMemoryAtOnce) {
  {
    hop::Store first(path_);
    first.setInteger("LevelPlay1", 1);
  }
  {
    hop::Store first(path_);
    ASSERT_TRUE(first.persistent());
    first.setInteger("LevelPlay2", 1);
    LogCapture logs;
    const auto start = std::chrono::steady_clock::now();
    hop::Store second(path_);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(second.persistent());
    EXPECT_TRUE(second.setAsidePath().empty());
    ASSERT_EQ(logs.msgs.size(), 1u);
    EXPECT_NE(logs.msgs[0].find("in use by another game"), std::string::npos) << logs.msgs[0];
    second.setInteger("LevelPlay2", 7);  // held in memory only
    EXPECT_EQ(second.integer("LevelPlay2"), 7);
    second.flush();
    first.setInteger("LevelPlay2", first.integer("LevelPlay2") + 1);
    EXPECT_TRUE(first.persistent());
    // Nobody else writes either while the game lives.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    EXPECT_NE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(logs.msgs.size(), 1u);
  }
  {
    hop::Store after(path_);
    EXPECT_EQ(after.integer("LevelPlay1"), 1);
    EXPECT_EQ(after.integer("LevelPlay2"), 2);
  }
  // A file another process is writing when the game starts: left as it is, the game runs from memory.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture logs;
    hop::Store s(path_);
    EXPECT_FALSE(s.persistent());
    EXPECT_TRUE(s.setAsidePath().empty());
    s.setInteger("LevelPlay1", 9);
    EXPECT_EQ(logs.msgs.size(), 1u);
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  hop::Store after(path_);
  EXPECT_EQ(after.integer("LevelPlay1"), 1);  // the file was left as it was
}

// A sound database that the store cannot write as it is, or that holds values it cannot read, is
// kept aside byte for byte; the values it could read go on in a new store, which counts on.
TEST_F(StoreTest, AFileItCannotWriteOrReadWholeIsSetAsideAndItsGoodValuesGoOn) {
  const char* const ownTable = "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";
  const struct {
    const char* name;
    std::string sql;
  } cases[] = {
      {"no key", "CREATE TABLE kv (key TEXT, value INTEGER); INSERT INTO kv VALUES ('LevelPlay1', 3);"},
      {"a view", "CREATE TABLE t (key TEXT, value INTEGER); INSERT INTO t VALUES ('LevelPlay1', 3);"
                 "CREATE VIEW kv AS SELECT key, value FROM t;"},
      {"a trigger", std::string(ownTable) + "INSERT INTO kv VALUES ('LevelPlay1', 3);"
                    "CREATE TRIGGER no BEFORE UPDATE ON kv BEGIN SELECT RAISE(ABORT, 'read only'); END;"},
      {"wrong types", std::string(ownTable) + "INSERT INTO kv VALUES ('LevelPlay1', 3), ('LevelPlay2', 'abc'),"
                      "('LevelPlay3', 1.5), ('LevelPlay4', x'00ff'), ('LevelPlay5', 1099511627776);"},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << c.name;
    sqlite3_close(db);
    const std::string bytes = slurp(path_);

    LogCapture logs;
    std::string aside;
    {
      hop::Store s(path_);
      aside = s.setAsidePath();
      ASSERT_FALSE(aside.empty()) << c.name;
      EXPECT_EQ(slurp(aside), bytes) << c.name;
      EXPECT_TRUE(s.persistent()) << c.name;
      EXPECT_EQ(s.integer("LevelPlay1"), 3) << c.name;  // carried over
      EXPECT_EQ(s.integer("LevelPlay2", -1), -1) << c.name;
      s.setInteger("LevelPlay1", s.integer("LevelPlay1") + 1);
      s.setInteger("LevelPlay2", 1);
    }
    ASSERT_EQ(logs.msgs.size(), 1u) << c.name;
    EXPECT_NE(logs.msgs[0].find(aside), std::string::npos) << logs.msgs[0];
    hop::Store again(path_);
    EXPECT_TRUE(again.setAsidePath().empty()) << c.name;
    EXPECT_EQ(again.integer("LevelPlay1"), 4) << c.name;
    EXPECT_EQ(again.integer("LevelPlay2"), 1) << c.name;
    EXPECT_EQ(slurp(aside), bytes) << c.name;
  }
}

// What a kill between the two renames of a set-aside leaves: the log of a file that is gone.
TEST_F(StoreTest, AWriteAheadLogWithoutItsFileIsSetAside) {
  ASSERT_TRUE(diesOfSigkillAfter([&] {
    hop::Store s(path_);
    s.setInteger("LevelPlay5", 7);  // committed to the log, never checkpointed
    kill(getpid(), SIGKILL);         // before the store closes
  }));
  ASSERT_TRUE(fs::exists(path_ + "-wal"));
  const std::string wal = slurp(path_ + "-wal");
  fs::rename(path_, path_ + ".corrupt-earlier");
  LogCapture logs;
  hop::Store s(path_);
  ASSERT_EQ(logs.msgs.size(), 1u);
  EXPECT_NE(logs.msgs[0].find(path_ + "-wal"), std::string::npos) << logs.msgs[0];
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    const std::string name = entry.path().string();
    if (name.rfind(path_ + ".corrupt-", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, "-wal") == 0) {
      EXPECT_EQ(slurp(name), wal);
      EXPECT_NE(logs.msgs[0].find(name), std::string::npos) << logs.msgs[0];
      ++kept;
    }
  }
  EXPECT_EQ(kept, 1);
  EXPECT_TRUE(s.persistent());
  EXPECT_EQ(s.integer("LevelPlay5", -1), -1);  // a new store
}

// A set is traced once it is committed: a game killed the moment the line is out has the value.
TEST_F(StoreTest, ATracedSetIsAlreadyInTheFile) {
  ASSERT_TRUE(diesOfSigkillAfter([&] {
    hop::Trace trace;
    trace.setCallback([](const std::string& line) {
      if (line.find("\"set\"") != std::string::npos) kill(getpid(), SIGKILL);
    });
    hop::Store s(path_);
    s.setTrace(&trace);
    s.setInteger("LevelPlay7", 3);
  }));
  hop::Store s(path_);
  EXPECT_EQ(s.integer("LevelPlay7"), 3);
}

TEST_F(StoreTest, AStoreInAReadOnlyFolderSaysSoAndRunsFromMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  {
    hop::Store first(path_);
    first.setInteger("LevelPlay1", 1);
  }
  // Read and execute let the owner enter and list the folder but not create files in it, and
  // SQLite needs to create its journal there in order to write.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  LogCapture logs;
  {
    hop::Store s(path_);
    EXPECT_FALSE(s.persistent());
    EXPECT_TRUE(s.setAsidePath().empty());
    s.setInteger("LevelPlay1", 5);
    EXPECT_EQ(s.integer("LevelPlay1"), 5);
  }
  // Write access returns before the ASSERT below, which leaves the test on failure; TearDown could
  // not empty a read-only folder.
  fs::permissions(dir_, fs::perms::owner_all);
  ASSERT_EQ(logs.msgs.size(), 1u);
  EXPECT_NE(logs.msgs[0].find("read-only"), std::string::npos);
  EXPECT_TRUE(fs::exists(path_));
}

TEST_F(StoreTest, KeysAreDataNotSql) {
  // These keys would break a statement, or drop its table, if they were pasted into SQL, and the
  // percent signs would upset a format string. Each must come back under exactly the same text.
  const std::vector<std::string> keys = {"x'); DROP TABLE kv; --", "a\"b", "%d %s", "unicode \u00e9\u00e8", "LevelPlay1"};
  {
    hop::Store s(path_);
    for (std::size_t i = 0; i < keys.size(); ++i) s.setInteger(keys[i], static_cast<int>(i) + 10);
    s.flush();
  }
  hop::Store s(path_);
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(s.integer(keys[i]), static_cast<int>(i) + 10) << keys[i];
}

TEST_F(StoreTest, RowsThatAreNotIntegersReadAsTheDefault) {
  {
    hop::Store s(path_);
    s.setInteger("good", 1);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO kv VALUES ('big', 4294967296), ('text', 'hello'), ('real', 1.5)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  hop::Store s(path_);
  EXPECT_EQ(s.integer("good"), 1);
  EXPECT_EQ(s.integer("big", -1), -1);
  EXPECT_EQ(s.integer("text", -1), -1);
  EXPECT_EQ(s.integer("real", -1), -1);
}

TEST_F(StoreTest, EveryOperationIsTraced) {
  hop::Trace trace;
  std::vector<nlohmann::json> lines;
  trace.setCallback([&](const std::string& l) { lines.push_back(nlohmann::json::parse(l)); });
  // The trace and the list are declared before the store so that they outlive it. The store is
  // opened before it gets the trace, so the five lines come from the five calls below.
  hop::Store s(path_);
  s.setTrace(&trace);
  s.setInteger("LevelPlay3", 2);
  s.integer("LevelPlay3");
  s.setBoolean("FirstTimeRateUs", true);
  s.boolean("Missing");
  s.flush();
  ASSERT_EQ(lines.size(), 5u);
  const std::vector<nlohmann::json> want = {
      {{"op", "set"}, {"key", "LevelPlay3"}, {"value", 2}},
      {{"op", "get"}, {"key", "LevelPlay3"}, {"value", 2}},
      {{"op", "set"}, {"key", "FirstTimeRateUs"}, {"value", true}},
      {{"op", "get"}, {"key", "Missing"}, {"value", false}},
      {{"op", "flush"}},
  };
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(lines[i].at("kind"), "store");
    // Compares just the listed fields, so a line may carry more. A missing field makes at() throw,
    // which fails the test. JSON true and 1 are unequal, so a boolean has to be traced as a
    // boolean.
    for (const auto& [k, v] : want[i].items()) EXPECT_EQ(lines[i].at(k), v) << i << " " << k;
  }
}

}  // namespace
