// The monkey soak: the whole game played in this process by a seeded monkey (monkey.h), once per
// --ads mode, in lives of a few ten thousand events. A life starts the game on a fresh store
// filled as earlier runs would have left it, or restarts it on the store of the life before;
// every other life shows the host's modal ads. Now and then the built-in autoplay plays for a while
// (autoplay_spell.h), so that the monkey also meets the ends of levels. After every gesture nothing may have logged a
// warning or an error and the scene stack stays shallow; a game the child quit with the main
// screen's back key is started again on its store; at the end of each life the fixed way back
// (way_back.h) must reach the level map, and the next start on the same store finds every value
// the game kept. A crash or a sanitizer report ends the run with the
// life's seed and the last gestures on stderr.
//
// BUNNY_MONKEY_EVENTS: events of the whole soak, shared by the four modes (CI runs the default;
// make monkey runs 5,000,000). BUNNY_MONKEY_SEED: the seed every life's seed is made from.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "app/globals.h"
#include "autoplay_spell.h"
#include "flow/level_table.h"
#include "game_harness.h"
#include "hop/audio.h"
#include "hop/engine.h"
#include "hop/log.h"
#include "hop/store.h"
#include "monkey.h"
#include "monkey_game.h"
#include "way_back.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define BUNNY_MONKEY_SANITIZED 1
#endif

namespace {

constexpr long kDefaultEvents = 160'000;
constexpr int kDeepestStack = 6;         // a level, its popup and a menu pushed over them is 3
constexpr long kEventsForVisits = 30'000;  // a mode's share from which every screen must be seen
constexpr long kMarathonEvery = 8;          // every 8th life is a long one, to show the memory of one session
constexpr long kMarathonWarmUp = 20'000;    // events before a long life's first memory reading
constexpr long kMarathonReadings = 50'000;  // and between its readings
const char* const kScreens[] = {"LoadingScreenStart", "MainScreen", "CharSelection", "LevelScreen",
                                "LoadingScreen_Complete", "Ad_Popup", "PlayArea_NewScreen"};

long envNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && std::atol(v) > 0 ? std::atol(v) : fallback;
}

// What the run is doing now, for a crash's last words.
std::string gLife;
const Monkey* gMonkey = nullptr;

void lastWords() {
  std::string text = "\nmonkey: died in " + gLife + "\n";
  if (gMonkey) text += gMonkey->recentText();
  [[maybe_unused]] const ssize_t n = ::write(2, text.data(), text.size());
}

[[maybe_unused]] void onFatalSignal(int sig) {
  lastWords();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void sayLastWordsOnDeath() {
#ifdef BUNNY_MONKEY_SANITIZED
  // The sanitizers catch the signals themselves and report first.
  __sanitizer_set_death_callback(lastWords);
#else
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) ::signal(sig, onFatalSignal);
#endif
}

// A store as a child's earlier runs leave it: levels played a few times or never, the first
// start done or not, some dress-up items unlocked.
void fillStore(hop::Store& store, std::mt19937_64& random) {
  auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
  for (int n = kFirstLevel; n <= kLastLevel; ++n)
    if (chance(0.5)) store.setInteger(levelPlayKey(n), std::uniform_int_distribution<int>(1, 40)(random));
  if (chance(0.6)) store.setBoolean(kFirstTimeRateUsKey, true);
  for (int c = 1; c <= 4; ++c)
    for (int j = 0; j < 9; ++j)
      if (chance(0.1)) store.setInteger(selectedLockOpenKey(c, j), 1);
}

// Every value the game keeps between runs, as the store holds it now.
std::map<std::string, int> keptValues(hop::Store& store) {
  std::map<std::string, int> values;
  for (int n = kFirstLevel; n <= kLastLevel; ++n) values[levelPlayKey(n)] = store.integer(levelPlayKey(n));
  values[kFirstTimeRateUsKey] = store.boolean(kFirstTimeRateUsKey);
  for (int c = 1; c <= 4; ++c)
    for (int j = 0; j < 9; ++j) values[selectedLockOpenKey(c, j)] = store.integer(selectedLockOpenKey(c, j));
  return values;
}

struct Figures {
  long events = 0, lives = 0, quits = 0, autoplayEvents = 0;
  double gameSeconds = 0, autoplaySeconds = 0;
  std::map<std::string, long> screenFrames;
  std::array<long, 10> levels{};
  int deepestStack = 0;
  MonkeyCounts counts;
  std::size_t firstResident = 0, lastResident = 0;
  std::vector<std::string> marathons;     // one line per long life: its memory at its start and end
  std::map<std::string, long> strayLoops;  // looping sounds still playing on the level map at a life's end

  void add(const MonkeyGame& g) {
    gameSeconds += g.time();
    for (const auto& [name, frames] : g.screenFrames()) screenFrames[name] += frames;
    for (size_t n = 0; n < levels.size(); ++n) levels[n] += g.levelsEntered()[n];
    deepestStack = std::max(deepestStack, g.deepestStack());
  }
  void add(const MonkeyCounts& c) {
    counts.taps += c.taps, counts.drags += c.drags, counts.rubs += c.rubs, counts.swipes += c.swipes;
    counts.holds += c.holds, counts.backs += c.backs, counts.backgrounds += c.backgrounds;
    counts.adAnswers += c.adAnswers, counts.waits += c.waits, counts.hostGestures += c.hostGestures;
    counts.onTargets += c.onTargets, counts.anywhere += c.anywhere;
  }
  void print(const char* mode, double wallSeconds) const {
    std::printf("monkey --ads %s: %ld events in %ld lives (%ld quits by the back key), %.0f game s, %.1f wall s\n", mode,
                events, lives, quits, gameSeconds, wallSeconds);
    std::printf("  the autoplay's spells: %ld events, %.0f game s\n", autoplayEvents, autoplaySeconds);
    std::printf("  gestures: %ld taps, %ld drags, %ld rubs, %ld swipes, %ld holds, %ld back keys, %ld background/foreground, "
                "%ld ad answers, %ld waits, %ld on the host's ads; %ld begun on a target, %ld anywhere\n",
                counts.taps, counts.drags, counts.rubs, counts.swipes, counts.holds, counts.backs, counts.backgrounds,
                counts.adAnswers, counts.waits, counts.hostGestures, counts.onTargets, counts.anywhere);
    std::printf("  screens (game s):");
    for (const auto& [name, frames] : screenFrames) std::printf(" %s %.0f", name.c_str(), frames / 60.0);
    std::printf("\n  levels entered:");
    for (int n = kFirstLevel; n <= kLastLevel; ++n) std::printf(" %d:%ld", n, levels[static_cast<size_t>(n)]);
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("\n  deepest scene stack %d; resident %.1f MB after the first life, %.1f MB at the end, peak %.1f MB\n",
                deepestStack, firstResident / 1048576.0, lastResident / 1048576.0, usage.ru_maxrss / 1024.0);
    for (const std::string& m : marathons) std::printf("  %s\n", m.c_str());
    for (const auto& [file, n] : strayLoops) std::printf("  a loop still playing on the level map: %s (%ld lives)\n", file.c_str(), n);
    std::fflush(stdout);
  }
};

std::uint64_t lifeSeed(std::uint64_t base, AdMode mode, long life) {
  std::seed_seq seq{static_cast<std::uint32_t>(base), static_cast<std::uint32_t>(base >> 32),
                    static_cast<std::uint32_t>(mode), static_cast<std::uint32_t>(life)};
  std::array<std::uint32_t, 2> out{};
  seq.generate(out.begin(), out.end());
  return (std::uint64_t{out[0]} << 32) | out[1];
}

class MonkeySoak : public testing::TestWithParam<AdMode> {};

TEST_P(MonkeySoak, PlaysEveryScreenAndLevelWithoutAFaultAndFindsItsWayBack) {
  sayLastWordsOnDeath();
  hop::setLogStderrLevel(hop::LogLevel::warning);  // the host's notes stay in the trace
  const AdMode mode = GetParam();
  const long total = envNumber("BUNNY_MONKEY_EVENTS", kDefaultEvents) / 4;
  const std::uint64_t base = static_cast<std::uint64_t>(envNumber("BUNNY_MONKEY_SEED", 20261224));
  const auto started = std::chrono::steady_clock::now();
  Figures figures;
  std::unique_ptr<TempStore> store;
  std::map<std::string, int> kept;  // what the store held when the last game ended

  for (long life = 0; figures.events < total; ++life) {
    const std::uint64_t seed = lifeSeed(base, mode, life);
    std::mt19937_64 random(seed);
    const bool modal = life % 2 == 1;
    const bool fresh = !store || std::bernoulli_distribution(0.4)(random);
    if (fresh) store = std::make_unique<TempStore>();
    const bool marathon = life % kMarathonEvery == kMarathonEvery - 1;
    const long events = std::min(total - figures.events, marathon ? std::uniform_int_distribution<long>(200'000, 400'000)(random)
                                                                  : std::uniform_int_distribution<long>(15'000, 50'000)(random));
    gLife = std::string("--ads ") + adModeName(mode) + " life " + std::to_string(life) + " (seed " +
            std::to_string(seed) + (modal ? ", modal ads" : "") + (fresh ? ", a fresh store" : ", the store before") + ")";

    std::uint32_t gameSeed = static_cast<std::uint32_t>(seed);
    auto game = std::make_unique<MonkeyGame>(MonkeyGameOptions{store->path(), gameSeed, mode, modal});
    ASSERT_TRUE(game->engine().store().persistent()) << gLife;
    if (fresh)
      fillStore(game->engine().store(), random);
    else
      EXPECT_EQ(keptValues(game->engine().store()), kept) << gLife << ": what the last run kept";
    ASSERT_TRUE(game->launch()) << gLife;
    Monkey monkey(seed ^ 0x6d6f6e6b6579ull, marathon);
    gMonkey = &monkey;
    long sent = 0, nextSpell = 0;
    std::string readings;  // a long life's resident memory every so many events
    long nextReading = kMarathonWarmUp;
    while (sent < events) {
      sent += monkey.play(*game);
      if (marathon && sent >= nextReading) {
        char reading[48];
        std::snprintf(reading, sizeof reading, " %ldk:%.1f", sent / 1000, residentBytes() / 1048576.0);
        readings += reading;
        nextReading += kMarathonReadings;
      }
      if (sent >= nextSpell) {
        nextSpell = sent + std::uniform_int_distribution<long>(2'000, 8'000)(random);
        const double seconds = std::uniform_real_distribution<double>(10, 60)(random);
        const double before = game->time();
        figures.autoplayEvents += autoplaySpell(*game, seconds, std::uniform_int_distribution<int>(kFirstLevel, kLastLevel)(random));
        figures.autoplaySeconds += game->time() - before;
      }
      const std::vector<std::string> problems = game->takeProblems();
      ASSERT_TRUE(problems.empty()) << gLife << " after " << sent << " events: " << problems.front() << "\n"
                                    << monkey.recentText();
      ASSERT_LE(game->deepestStack(), kDeepestStack) << gLife << "\n" << monkey.recentText();
      if (game->quit()) {
        // The main screen's back key ended the game: the child starts it again.
        ++figures.quits;
        figures.add(*game);
        kept = keptValues(game->engine().store());
        game.reset();
        game = std::make_unique<MonkeyGame>(MonkeyGameOptions{store->path(), ++gameSeed, mode, modal});
        EXPECT_EQ(keptValues(game->engine().store()), kept) << gLife << ": what the run before the quit kept";
        ASSERT_TRUE(game->launch()) << gLife;
      }
    }
    if (marathon && !readings.empty()) {
      figures.marathons.push_back("long life " + std::to_string(life) + ", resident MB after so many events:" + readings + "; " +
                                  std::to_string(game->engine().audio().sounds().size()) + " sound states kept");
    }
    const std::string stuck = wayBackToLevelMap(*game);
    for (const auto& [id, sound] : game->engine().audio().sounds())
      if (sound.loop && sound.status == hop::SoundStatus::playing && sound.file != AppDelegate::kBackgroundMusic)
        ++figures.strayLoops[sound.file];
    EXPECT_EQ(stuck, "") << gLife << ": the way back to the level map\n" << monkey.recentText();
    const std::vector<std::string> problems = game->takeProblems();
    EXPECT_TRUE(problems.empty()) << gLife << " on the way back: " << problems.front();
    figures.add(*game);
    figures.add(monkey.counts());
    figures.events += sent;
    ++figures.lives;
    gMonkey = nullptr;
    kept = keptValues(game->engine().store());
    game.reset();
    figures.lastResident = residentBytes();
    if (life == 0) figures.firstResident = figures.lastResident;
    if (HasFailure()) break;
  }
  figures.print(adModeName(mode), std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());

  if (total < kEventsForVisits) return;
  for (const char* screen : kScreens) EXPECT_TRUE(figures.screenFrames.count(screen)) << screen << " never ran";
  for (int n = kFirstLevel; n <= kLastLevel; ++n) EXPECT_GT(figures.levels[static_cast<size_t>(n)], 0) << "level " << n << " never entered";
}

INSTANTIATE_TEST_SUITE_P(EveryAdMode, MonkeySoak, testing::Values(AdMode::ready, AdMode::slow, AdMode::none, AdMode::fail),
                         [](const testing::TestParamInfo<AdMode>& p) { return std::string(adModeName(p.param)); });

}  // namespace
