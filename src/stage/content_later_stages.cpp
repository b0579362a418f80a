// The content of stages 2 to 6, the Extra stage and the Phantasm stage, as
// far as the fights need it: the attack tables (time and life of each slot)
// and the AttackSequences. Their models, graphics, music, texts, dialogue,
// enemy pools and decor are written with each stage's scripts.
#include <cstdint>

#include "shell/base/game_state.h"
#include "stage/content_loader.h"

namespace {

constexpr int KI = kKeepInt;
constexpr int kMid = kBossSlots;  // midboss slot 0 in the one run of table entries

constexpr LoaderStep kOrder[] = {LoaderStep::L6, LoaderStep::End};

// A content that writes only the attack tables.
constexpr StageContent TablesOnly(const AttackSlotValues* slots, int slotCount, const SequenceByDifficulty* boss,
                                  const SequenceByDifficulty* bossByPlayer, const SequenceByDifficulty* midboss) {
  StageContent c{};
  c.order = kOrder;
  c.slots = slots;
  c.slotCount = slotCount;
  c.bossSequence = boss;
  c.bossSequenceByPlayer = bossByPlayer;
  c.midbossSequence = midboss;
  return c;
}

// Stage 2.
constexpr AttackSlotValues kStage2Slots[] = {
    {1, 24, 1300}, {2, 29, 160}, {3, 49, 1800}, {4, 39, 200}, {5, 39, 160}, {6, 29, 160}, {7, 9999, 16000},
    {kMid + 1, 31, 2200}};
constexpr std::int32_t kS2Easy[] = {1, 6, -3, 4, -7, 0};
constexpr std::int32_t kS2Normal[] = {1, 6, -3, 4, 5, -7, 0};
constexpr std::int32_t kS2Hard[] = {1, 2, -3, 4, 5, -7, 0};
constexpr std::int32_t kOneAttack[] = {1, 0};
constexpr SequenceByDifficulty kStage2Boss = {{kS2Easy, kS2Normal, kS2Hard, kS2Hard, kS2Hard}};
constexpr SequenceByDifficulty kOneAttackAll = {{kOneAttack, kOneAttack, kOneAttack, kOneAttack, kOneAttack}};

// Stage 3.
constexpr AttackSlotValues kStage3Slots[] = {
    {1, 29, 2000},       {2, 29, 200},        {3, 39, 2000},       {4, 34, 200},        {5, 34, 2000},
    {6, 34, 250},        {7, 34, 230},        {8, 34, 250},        {9, 9999, 1000},     {kMid + 1, 29, 2200},
    {kMid + 2, 19, 200}, {kMid + 3, 19, 200}, {kMid + 4, 9999, 10}};
constexpr std::int32_t kS3Easy[] = {1, 2, -3, -5, 8, -9, 0};
constexpr std::int32_t kS3Normal[] = {1, 2, -3, -5, 8, 7, -9, 0};
constexpr std::int32_t kS3Hard[] = {1, 2, -3, 4, -5, 6, 7, -9, 0};
constexpr std::int32_t kS3MidEasy[] = {1, 2, 4, 0};
constexpr std::int32_t kS3MidHard[] = {1, 3, 4, 0};
constexpr SequenceByDifficulty kStage3Boss = {{kS3Easy, kS3Normal, kS3Hard, kS3Hard, kS3Hard}};
constexpr SequenceByDifficulty kStage3Midboss = {{kS3MidEasy, kS3MidEasy, kS3MidHard, kS3MidHard, kS3MidHard}};

// Stage 4: the boss's slot 21 (after-defeat) lies in the midboss's part of
// the one run of table entries (entry 21 = midboss slot 0, which the
// midboss fight, starting without an entry scene, never reads).
constexpr AttackSlotValues kStage4Slots[] = {
    {1, 39, 2400},  {2, 39, 2400},  {3, 29, 220},   {4, 29, 220},   {5, 29, 220},   {6, 34, 220},
    {7, 34, 220},   {8, 34, 220},   {9, 34, 220},   {10, 34, 220},  {11, 34, 220},  {12, 34, 220},
    {13, 34, 220},  {14, 34, 220},  {15, 34, 220},  {16, 39, 220},  {17, 39, 220},  {18, 39, 220},
    {19, 39, 220},  {20, 39, 220},  {21, 9999, 220}, {kMid + 1, 39, 2000}};
constexpr std::int32_t kS4P0E[] = {1, 3, -2, -16, -21, 0};
constexpr std::int32_t kS4P0N[] = {1, 3, -2, 14, -16, 19, -21, 0};
constexpr std::int32_t kS4P0H[] = {1, 4, -2, 15, -16, 19, 17, -21, 0};
constexpr std::int32_t kS4P1E[] = {1, 6, -2, -18, -21, 0};
constexpr std::int32_t kS4P1N[] = {1, 6, -2, 9, -18, 19, -21, 0};
constexpr std::int32_t kS4P1H[] = {1, 7, -2, 10, -18, 19, 20, -21, 0};
constexpr std::int32_t kS4P2E[] = {1, 8, -2, -17, -21, 0};
constexpr std::int32_t kS4P2N[] = {1, 8, -2, 4, -17, 20, -21, 0};
constexpr std::int32_t kS4P2H[] = {1, 9, -2, 5, -17, 20, 16, -21, 0};
constexpr std::int32_t kS4P3E[] = {1, 13, -2, -20, -21, 0};
constexpr std::int32_t kS4P3N[] = {1, 13, -2, 11, -20, 18, -21, 0};
constexpr std::int32_t kS4P3H[] = {1, 14, -2, 12, -20, 18, 19, -21, 0};
constexpr std::int32_t kS4P4E[] = {1, 11, -2, -20, -21, 0};
constexpr std::int32_t kS4P4N[] = {1, 11, -2, 9, -20, 16, -21, 0};
constexpr std::int32_t kS4P4H[] = {1, 12, -2, 10, -20, 16, 17, -21, 0};
constexpr std::int32_t kS4P5E[] = {1, 3, -2, -19, -21, 0};
constexpr std::int32_t kS4P5N[] = {1, 3, -2, 6, -19, 17, -21, 0};
constexpr std::int32_t kS4P5H[] = {1, 4, -2, 7, -19, 17, 18, -21, 0};
constexpr SequenceByDifficulty kStage4Boss[6] = {
    {{kS4P0E, kS4P0N, kS4P0H, kS4P0H, kS4P0H}}, {{kS4P1E, kS4P1N, kS4P1H, kS4P1H, kS4P1H}},
    {{kS4P2E, kS4P2N, kS4P2H, kS4P2H, kS4P2H}}, {{kS4P3E, kS4P3N, kS4P3H, kS4P3H, kS4P3H}},
    {{kS4P4E, kS4P4N, kS4P4H, kS4P4H, kS4P4H}}, {{kS4P5E, kS4P5N, kS4P5H, kS4P5H, kS4P5H}},
};

// Stage 5.
constexpr AttackSlotValues kStage5Slots[] = {
    {1, 44, 2400}, {2, 44, 2400}, {3, 44, 2400}, {4, 29, 220},       {5, 29, 220},       {6, 29, 220},
    {7, 29, 220},  {8, 29, 220},  {9, 29, 220},  {10, 99999, 20},    {kMid + 1, 39, 2000}, {kMid + 2, 29, 160},
    {kMid + 3, 29, 160}};
constexpr std::int32_t kS5Easy[] = {1, 4, -2, 6, -3, 8, -10, 0};
constexpr std::int32_t kS5Hard[] = {1, 5, -2, 7, -3, 9, -10, 0};
constexpr std::int32_t kS5MidEasy[] = {1, 2, 0};
constexpr std::int32_t kS5MidHard[] = {1, 3, 0};
constexpr SequenceByDifficulty kStage5Boss = {{kS5Easy, kS5Easy, kS5Hard, kS5Hard, kS5Hard}};
constexpr SequenceByDifficulty kStage5Midboss = {{kS5MidEasy, kS5MidEasy, kS5MidHard, kS5MidHard, kS5MidHard}};

// Stage 6.
constexpr AttackSlotValues kStage6Slots[] = {
    {1, 44, 2000},  {2, 44, 2000},  {3, 44, 2000},  {4, 39, 600},   {5, 39, 200},  {6, 39, 200},
    {7, 39, 200},   {8, 39, 200},   {9, 39, 200},   {10, 39, 200},  {11, 29, 200}, {12, 29, 200},
    {13, 119, 750}, {14, 139, 800}, {kMid + 1, 16, 1600}, {kMid + 2, 14, 160}};
constexpr std::int32_t kS6Normal[] = {1, 5, -2, 7, -3, 9, -4, 11, -13, 0};
constexpr std::int32_t kS6Other[] = {1, 6, -2, 8, -3, 10, -4, 12, -14, 0};
constexpr std::int32_t kTwoAttacks[] = {1, 2, 0};
constexpr SequenceByDifficulty kStage6Boss = {{kS6Other, kS6Normal, kS6Other, kS6Other, kS6Other}};
constexpr SequenceByDifficulty kTwoAttacksAll = {{kTwoAttacks, kTwoAttacks, kTwoAttacks, kTwoAttacks, kTwoAttacks}};

// Extra stage.
constexpr AttackSlotValues kExtraSlots[] = {
    {1, 29, 2200},        {2, 29, 2200},        {3, 29, 2200},       {4, 29, 2200},       {5, 29, 2200},
    {6, 29, 2200},        {7, 29, 2200},        {8, 29, 2200},       {9, 54, 290},        {10, 54, 230},
    {11, 64, 200},        {12, 64, 250},        {13, 59, 520},       {14, 69, 250},       {15, 69, 240},
    {16, 69, 290},        {17, 85, 700},        {18, 144, 1200},     {19, 9999, 9000},    {kMid + 0, 9999, KI},
    {kMid + 1, 34, 300},  {kMid + 2, 47, 300},  {kMid + 3, 39, 200}, {kMid + 4, 9999, KI}};
constexpr std::int32_t kExtraBossSequence[] = {1, 9, -2, 10, -3, 11, -4, 12, -5, 13, -6, 14, -7, 15, -8, 16, -17,
                                               -18, -19, 0};
constexpr std::int32_t kExtraMidbossSequence[] = {1, -2, -3, 0};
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

template <std::size_t N>
constexpr int Count(const AttackSlotValues (&)[N]) {
  return static_cast<int>(N);
}

}  // namespace

extern const StageContent kStage2Content;
extern const StageContent kStage3Content;
extern const StageContent kStage4Content;
extern const StageContent kStage5Content;
extern const StageContent kStage6Content;
extern const StageContent kExtraContent;
extern const StageContent kPhantasmContent;

const StageContent kStage2Content =
    TablesOnly(kStage2Slots, Count(kStage2Slots), &kStage2Boss, nullptr, &kOneAttackAll);
const StageContent kStage3Content =
    TablesOnly(kStage3Slots, Count(kStage3Slots), &kStage3Boss, nullptr, &kStage3Midboss);
const StageContent kStage4Content =
    TablesOnly(kStage4Slots, Count(kStage4Slots), nullptr, kStage4Boss, &kOneAttackAll);
const StageContent kStage5Content =
    TablesOnly(kStage5Slots, Count(kStage5Slots), &kStage5Boss, nullptr, &kStage5Midboss);
const StageContent kStage6Content =
    TablesOnly(kStage6Slots, Count(kStage6Slots), &kStage6Boss, nullptr, &kTwoAttacksAll);
const StageContent kExtraContent =
    TablesOnly(kExtraSlots, Count(kExtraSlots), &kExtraBoss, nullptr, &kExtraMidboss);
const StageContent kPhantasmContent =
    TablesOnly(kPhantasmSlots, Count(kPhantasmSlots), &kPhantasmBoss, nullptr, &kPhantasmMidboss);
