// The engine's own loaders read every skeleton and particle definition of the pack.

#include "pack.h"

#include "hop/particle_def.h"
#include "hop/skeleton_data.h"

#include <gtest/gtest.h>

namespace assettest {
namespace {

// A missing file ends the test at once, since the loader needs both texts. Whatever the loader
// rejects is gathered in faults instead, so one run names all the bad skeletons.
TEST(EngineReads, EverySkeletonWithItsAtlas) {
  std::vector<std::string> faults;
  for (const auto& fam : manifest().families())
    for (const auto& base : fam.bases) {
      auto json = readFile(packDir() + "/" + base + ".json");
      auto atlas = readFile(packDir() + "/" + base + ".atlas");
      ASSERT_TRUE(json && atlas) << base;
      auto data = hop::loadSkeleton(*json, base + ".json", *atlas, base + ".atlas");
      // A skeleton that did not load has nothing to look animations or slots up in, so its error
      // is its only entry.
      if (!data) { faults.push_back(data.error()); continue; }
      for (const auto& a : fam.animations)
        if (!data.value().findAnimation(a)) faults.push_back(base + ": the engine finds no animation " + a);
      // findSlot gives an index: 0 is a valid slot, and a negative result means there is none.
      for (const auto& s : fam.slots)
        if (data.value().findSlot(s) < 0) faults.push_back(base + ": the engine finds no slot " + s);
    }
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

// One manifest entry can cover several files, so its members are read and parsed one by one.
TEST(EngineReads, EveryParticleDefinition) {
  std::vector<std::string> faults;
  for (const auto* e : manifest().ofKind("particles"))
    for (const auto& m : assetgen::members(*e)) {
      auto text = readFile(packDir() + "/" + m.name);
      ASSERT_TRUE(text) << m.name;
      auto def = hop::parseParticlePlist(*text, m.name);
      if (!def) faults.push_back(def.error());
    }
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

}  // namespace
}  // namespace assettest
