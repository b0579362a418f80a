// The content of stages 2 to 6, the Extra stage and the Phantasm stage, as
// far as the fights need it: the attack tables (time and life of each slot)
// and the AttackSequences. Their models, graphics, music, texts, dialogue,
// enemy pools and decor are written with each stage's scripts.
#include <cstdint>

#include "shell/base/game_state.h"
#include "stage/content_loader.h"

namespace {

// A life of KI makes WriteAttackTables leave that entry's life as it was.
constexpr int KI = kKeepInt;
// An entry kMid + k addresses midboss slot k, e.g. {kMid + 2, 47, 300} writes time 47 and life 300
// to midboss slot 2.
constexpr int kMid = kBossSlots;  // midboss slot 0 in the one run of table entries

// With L6 as the only step, RunContentLoader for these contents only clears the decor state and
// writes the attack tables and sequences.
constexpr LoaderStep kOrder[] = {LoaderStep::L6, LoaderStep::End};

// A content that writes only the attack tables.
constexpr StageContent TablesOnly(const AttackSlotValues* slots, int slotCount, const SequenceByDifficulty* boss,
                                  const SequenceByDifficulty* bossByPlayer, const SequenceByDifficulty* midboss) {
  // Value-initializing leaves every other pointer null and every count zero, so GroupDrawFlags
  // returns 0, FigureNow returns nullptr and KeptGroupsOf gives an empty KeptGroups for these
  // stages.
  StageContent c{};
  c.order = kOrder;
  c.slots = slots;
  c.slotCount = slotCount;
  c.bossSequence = boss;
  c.bossSequenceByPlayer = bossByPlayer;
  c.midbossSequence = midboss;
  return c;
}

constexpr std::int32_t kOneAttack[] = {1, 0};
constexpr SequenceByDifficulty kOneAttackAll = {{kOneAttack, kOneAttack, kOneAttack, kOneAttack, kOneAttack}};

// Extra stage.
constexpr AttackSlotValues kExtraSlots[] = {
    {1, 29, 2200},        {2, 29, 2200},        {3, 29, 2200},       {4, 29, 2200},       {5, 29, 2200},
    {6, 29, 2200},        {7, 29, 2200},        {8, 29, 2200},       {9, 54, 290},        {10, 54, 230},
    {11, 64, 200},        {12, 64, 250},        {13, 59, 520},       {14, 69, 250},       {15, 69, 240},
    {16, 69, 290},        {17, 85, 700},        {18, 144, 1200},     {19, 9999, 9000},    {kMid + 0, 9999, KI},
    {kMid + 1, 34, 300},  {kMid + 2, 47, 300},  {kMid + 3, 39, 200}, {kMid + 4, 9999, KI}};
// CopySequence copies this up to and including its closing 0, or kBossSlots values if that comes
// first; the signs are copied as they stand.
constexpr std::int32_t kExtraBossSequence[] = {1, 9, -2, 10, -3, 11, -4, 12, -5, 13, -6, 14, -7, 15, -8, 16, -17,
                                               -18, -19, 0};
constexpr std::int32_t kExtraMidbossSequence[] = {1, -2, -3, 0};
// The same sequence sits in all five difficulty rows, so every difficulty, clamped by
// DifficultyRow to 0-4, gets this order.
constexpr SequenceByDifficulty kExtraBoss = {
    {kExtraBossSequence, kExtraBossSequence, kExtraBossSequence, kExtraBossSequence, kExtraBossSequence}};
constexpr SequenceByDifficulty kExtraMidboss = {{kExtraMidbossSequence, kExtraMidbossSequence,
                                                 kExtraMidbossSequence, kExtraMidbossSequence,
                                                 kExtraMidbossSequence}};

// Phantasm stage.
constexpr AttackSlotValues kPhantasmSlots[] = {
    {0, 44, 1800},       {1, 44, 1800},       {2, 44, 1800},       {3, 44, 1800},      {4, 44, 2000},
    {5, 44, 2400},       {6, 44, 3000},       {7, 84, 400},        {8, 44, 360},       {9, 144, 1300},
    {10, 44, 500},       {11, 44, 400},       {12, 64, 600},       {13, 64, 400},      {14, 64, 400},
    {15, 9999, 400},     {16, 9999, KI},      {kMid + 0, 44, 200}, {kMid + 1, 44, 200}, {kMid + 2, 44, 400},
    {kMid + 3, 53, 700}, {kMid + 4, 64, 300}, {kMid + 5, 100, 400}};
constexpr std::int32_t kPhantasmBossSequence[] = {1, 8, -2, 13, -3, 14, -6, 11, -5, 12, -4, 10, -7, -9, -15, 0};
constexpr std::int32_t kPhantasmMidbossSequence[] = {1, 2, -3, 4, -5, 0};
constexpr SequenceByDifficulty kPhantasmBoss = {{kPhantasmBossSequence, kPhantasmBossSequence,
                                                 kPhantasmBossSequence, kPhantasmBossSequence,
                                                 kPhantasmBossSequence}};
constexpr SequenceByDifficulty kPhantasmMidboss = {{kPhantasmMidbossSequence, kPhantasmMidbossSequence,
                                                    kPhantasmMidbossSequence, kPhantasmMidbossSequence,
                                                    kPhantasmMidbossSequence}};

// Takes the slot count from the array's own length, so adding a row to a slot table needs no
// separate count.
template <std::size_t N>
constexpr int Count(const AttackSlotValues (&)[N]) {
  return static_cast<int>(N);
}

}  // namespace

// Declared extern first because a const object at namespace scope otherwise has internal linkage,
// and content_loader.cpp refers to these by name.
extern const StageContent kExtraContent;
extern const StageContent kPhantasmContent;

// No per-player sequences, so every player index uses kExtraBoss; the Extra table has no row for
// entry 0, so that entry's time and life stay as they were.
const StageContent kExtraContent =
    TablesOnly(kExtraSlots, Count(kExtraSlots), &kExtraBoss, nullptr, &kExtraMidboss);
const StageContent kPhantasmContent =
    TablesOnly(kPhantasmSlots, Count(kPhantasmSlots), &kPhantasmBoss, nullptr, &kPhantasmMidboss);
