/*
 * Keeps a constant table with one row for each way of putting the character to sleep, holding its
 * animations, timings and switches, and finds a row by its trigger number. The rows are filled by
 * position, so they must follow the field order of SleepMember; unused places in the lists are
 * nullptr.
 */
#include "activities/bedtime/sleep_sequence.h"

namespace {

// clang-format off
const SleepMember kMembers[] = {
    {"lamp", 0, 0.2f,
     false, false, {nullptr, nullptr}, SlotChange::hide, false, true, false,
     {"yawn", "Nipple_sleep", "Nipple_sleep_idle", nullptr}, false,
     5.0f, "Nipple_wakeup", -1.0f},
    {"music", View3::kMusic, 0.0f,
     true, true, {&View3::musicTool, nullptr}, SlotChange::hide, false, true, false,
     {"yawn", "Nipple_sleep", "Nipple_sleep_idle", nullptr}, false,
     5.0f, "Nipple_wakeup", 0.5f},
    {"pacifier", View3::kPacifier, 0.0f,
     false, true, {nullptr, nullptr}, SlotChange::show, false, false, false,
     {"Nipple_sleep", "Nipple_sleep_idle", nullptr, nullptr}, false,
     5.0f, "Nipple_wakeup", 0.5f},
    {"toy", View3::kToy, 0.0f,
     false, true, {nullptr, nullptr}, SlotChange::keep, false, false, false,
     {"Toy_idle", "Toy_sleep", "Toy_sleep_idle", nullptr}, false,
     5.0f, "Toy_wakeup", 0.5f},
    {"clock", View3::kClock, 0.0f,
     false, true, {&View3::clockShade, &View3::clock}, SlotChange::hide, true, true, false,
     {"yawn", "Toy_sleep", "Toy_sleep_idle", nullptr}, true,
     6.3f, "Toy_wakeup", 1.2f},
    {"duck", View3::kDuck, 0.0f,
     false, true, {&View3::duckSpot, nullptr}, SlotChange::hide, true, true, true,
     {"Duck_bath", "yawn", "Toy_sleep", "Toy_sleep_idle"}, false,
     7.0f, "Toy_wakeup", 0.5f},
};
// clang-format on

}  // namespace

namespace bedtime {

// Returns the first row with this trigger, or nullptr if there is none, so callers must test the
// result. The row is static and the pointer stays valid.
const SleepMember* member(int trigger) {
  for (const SleepMember& m : kMembers)
    if (m.trigger == trigger) return &m;
  return nullptr;
}

}  // namespace bedtime
