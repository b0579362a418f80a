// The Phantasm stage's content (stage index 7): the boss ExLurra and the
// midboss Dorise (her model in Actor 199; Morvyn's in Actor 198 for the
// players who meet her), both fought on Actor 1; thirty-seven bullet groups
// (two drawn with three models each), one set of tables for every
// difficulty, three music tracks with their own loop-back positions, both
// dialogue tables with speaker texts, the enemy pool, and the training hall
// of stage 3 widened, with the eleven phantasm models. No fog is set here.
#include <array>
#include <cstdint>
#include <iterator>

#include "core/game_state.h"
#include "platform/kit_math.h"
#include "scripts/phantasm/phantasm_attacks.h"
#include "scripts/phantasm/phantasm_common.h"
#include "scripts/phantasm/phantasm_midboss_common.h"
#include "scripts/stage_content.h"

namespace {

// Short names for kKeepFloat and kKeepInt, written into kGroups wherever a row has no value of its
// own for that column.
constexpr float K = kKeepFloat;
constexpr int KI = kKeepInt;

// The loader steps in the order they run, closed by End; after L7 the order is L9, L11, L10, L8
// rather than numeric order, so a new step's place is chosen by its position in this list, not by
// its number.
constexpr LoaderStep kOrder[] = {LoaderStep::L1,  LoaderStep::L2,  LoaderStep::L3, LoaderStep::L4,
                                 LoaderStep::L5,  LoaderStep::L6,  LoaderStep::L7, LoaderStep::L9,
                                 LoaderStep::L11, LoaderStep::L10, LoaderStep::L8, LoaderStep::End};

// Two extra models for group 20; with the row's own file, the group draws three.
constexpr const char* kScenery[] = {"Dome/exlurra/umi.mv1", "Dome/exlurra/pemblo.mv1"};
// The same for group 22: its row's own model plus these two.
constexpr const char* kBlades[] = {"shot/model/dorise/B.mv1", "shot/model/dorise/C.mv1"};
// In positional aggregate initialisation, the two rows with extra models must fill the two fields
// that come before the model list, so kAll and kAny exist for those rows; every other row stops
// before them.
constexpr std::uint8_t kAll = kAllPlayers;
constexpr DifficultyBand kAny = DifficultyBand::Any;

// Groups 33 and 38 get nothing.
constexpr GroupGraphic kGroups[] = {
    {0, "shot/plaster/R.png", false, 3.0f, 1.0f, KI},
    {1, "shot/large/Y.png", false, 16.0f, 2.0f, KI},
    {2, "shot/normal/R.png", false, K, K, KI},
    {3, "shot/normal/O.png", false, K, K, KI},
    {4, "shot/normal/Y.png", false, K, K, KI},
    {5, "shot/normal/M.png", false, K, K, KI},
    {6, "shot/normal/B.png", false, K, K, KI},
    {7, "shot/normal/V.png", false, K, K, KI},
    {8, "shot/model/crystal/M.mv1", true, 300.0f, 1.0f, 4},
    {9, "shot/model/crystal/L.mv1", true, 300.0f, 1.0f, 4},
    {10, "shot/model/crystal/S.mv1", true, 300.0f, 1.0f, 4},
    {11, "shot/model/dorise/wood.mv1", true, 25.0f, 1.0f, 4},
    {12, "shot/model/LB.mv1", true, 30.0f, 1.0f, 2},
    {13, "shot/normal/W.png", false, 3.5f, K, 1},
    {14, "shot/leaf/B.png", false, 3.5f, K, 1},
    {15, "shot/leaf/M.png", false, 3.5f, K, 1},
    {16, "shot/leaf/R.png", false, 3.5f, K, 1},
    {17, "shot/normal/V.png", false, 3.5f, K, 1},
    {18, "shot/large/V.png", false, 16.0f, 2.0f, KI},
    {19, "shot/model/crystal/snow.mv1", true, 24.0f, 0.8f, 4},
    {20, "Dome/exlurra/fuji.mv1", true, 100.0f, 0.8f, 4, kAll, kAny, kScenery, 2},
    {21, "shot/model/dorise/zan.mv1", true, 5.0f, 0.125f, 4},
    {22, "shot/model/dorise/A.mv1", true, 5.0f, 1.0f, 4, kAll, kAny, kBlades, 2},
    {23, "shot/normal/Y.png", false, 3.5f, K, 1},
    {24, "shot/model/kunai_b.mv1", true, 8.0f, 0.4f, 4},
    {25, "shot/model/crystal/SD.mv1", true, 50.0f, 1.0f, 4},
    {26, "shot/normal/BL_R.png", false, K, K, KI},
    {27, "shot/normal/BL_M.png", false, K, K, KI},
    {28, "shot/model/LB.mv1", true, 10.0f, 1.0f, 2},
    {29, "shot/normal/BL_V.png", false, K, K, KI},
    {30, "shot/normal/BL_Y.png", false, K, K, KI},
    {31, "shot/large/O.png", false, 16.0f, 2.0f, KI},
    {32, "shot/other/frog.png", false, K, K, KI},
    {34, "shot/large/R.png", false, 16.0f, 2.0f, KI},
    {35, "shot/plaster/W.png", false, 3.0f, 1.0f, KI},
    {36, "shot/model/ballL.mv1", true, 8.0f, 0.4f, 4},
    {37, "shot/model/rock.mv1", true, 35.0f, 0.4f, 4},
    {39, "shot/other/hantei.png", false, K, K, KI},
};

// The attack names and attack-table rows, read from the stage's attack table.
constexpr const auto& kNames = kPhaseNameRows<kPhantasmAttacks>;
// Both are references to instances of variable templates over kPhantasmAttacks, which have static
// storage. The data() pointers handed to the content below therefore stay valid for the whole run,
// and the names and slots follow the attack table without being copied here.
constexpr const auto& kSlots = kAttackSlotValues<kPhantasmAttacks>;

// Closed by 0. The other 15 entries hold each of 1 to 15 exactly once, in this order and with
// these signs; keep both when editing.
constexpr std::int32_t kBossSequence[] = {1, 8, -2, 13, -3, 14, -6, 11, -5, 12, -4, 10, -7, -9, -15, 0};
// The same pattern for the midboss: 1 to 5 once each, then 0.
constexpr std::int32_t kMidbossSequence[] = {1, 2, -3, 4, -5, 0};
// All five difficulty entries point at one array, so every difficulty runs the same order;
// kMidbossSequences does likewise.
constexpr SequenceByDifficulty kBossSequences = {
    {kBossSequence, kBossSequence, kBossSequence, kBossSequence, kBossSequence}};
constexpr SequenceByDifficulty kMidbossSequences = {
    {kMidbossSequence, kMidbossSequence, kMidbossSequence, kMidbossSequence, kMidbossSequence}};

// bossFaces: the midboss 0-5, Morvyn 6-7, the boss 8-13.
constexpr const char* kFaces[] = {
    "image/face/Dorise/face0.png", "image/face/Dorise/face1.png", "image/face/Dorise/face2.png",
    "image/face/Dorise/face3.png", "image/face/Dorise/face4.png", "image/face/Dorise/face5.png",
    "image/face/Morvyn/face0.png", "image/face/Morvyn/face1.png", "image/face/Lurra/EX01.png",
    "image/face/Lurra/EX02.png",   "image/face/Lurra/EX03.png",   "image/face/Lurra/EX04.png",
    "image/face/Lurra/EX05.png",   "image/face/Lurra/EX06.png",
};

// Right mode / left mode, boss face / player face, lines written. The lines
// are our own texts. The scripts act at fixed entries: the midboss enters at
// 3 (C: 2) and the talk closes at 14, 15 or 23; the boss enters at 2 (C: 3),
// the talks close at 16/52 (A), 22/59 (B) and 37/87 (C).
constexpr DialogueRow kMidARows[] = {
    {0, 2, 0, 0, 2}, {0, 1, 0, 1, 1}, {0, 1, 0, 0, 1}, {2, 4, 3, 1, 2}, {1, 4, 4, 0, 1},
    {4, 1, 5, 1, 1}, {1, 4, 0, 0, 2}, {4, 1, 1, 1, 1}, {1, 4, 2, 0, 1}, {4, 1, 3, 1, 2},
    {1, 4, 4, 0, 1}, {4, 1, 5, 1, 1}, {1, 4, 0, 0, 2}, {4, 1, 1, 1, 1}, {3, 3, 0, 0, 0},
};
// Row i of a text table goes with row i of its DialogueRow table. The last column of that row
// gives how many of the two strings are set (2, 1 or 0), and each closing {3, 3, ...} row pairs
// with {nullptr, nullptr}. Adding or removing a line means editing both tables and the count in
// kMidConversations.
const char* const kMidATexts[][2] = {
    {"The border is thin tonight.", "Who left this gap open?"},
    {"Not me. I only walk through them.", nullptr},
    {"Then you must be the one I was warned about.", nullptr},
    {"Warned by whom?", "By the quiet before the storm."},
    {"That is a poetic way to say nobody.", nullptr},
    {"Perhaps. Shall we test it?", nullptr},
    {"I would rather just pass.", "Nobody just passes the border."},
    {"Then I will be the first.", nullptr},
    {"Bold words for a small traveller.", nullptr},
    {"The border is thin tonight.", "Who left this gap open?"},
    {"Not me. I only walk through them.", nullptr},
    {"Then you must be the one I was warned about.", nullptr},
    {"Warned by whom?", "By the quiet before the storm."},
    {"That is a poetic way to say nobody.", nullptr},
    {nullptr, nullptr},
};

// The player-face column alternates 2 and 3 here, where table A uses 0 and 1 and table C uses 4
// and 5; the boss-face column stays within 0 to 5.
constexpr DialogueRow kMidBRows[] = {
    {0, 2, 0, 2, 2}, {0, 1, 0, 3, 1}, {0, 1, 0, 2, 1}, {2, 4, 3, 3, 2}, {1, 4, 4, 2, 1}, {4, 1, 5, 3, 1},
    {1, 4, 0, 2, 2}, {4, 1, 1, 3, 1}, {1, 4, 2, 2, 1}, {4, 1, 3, 3, 2}, {1, 4, 4, 2, 1}, {4, 1, 5, 3, 1},
    {1, 4, 0, 2, 2}, {4, 1, 1, 3, 1}, {1, 4, 2, 2, 1}, {3, 3, 0, 3, 0},
};
// Sixteen rows, matching the 16 DialogueRows above and the count in kMidConversations.
const char* const kMidBTexts[][2] = {
    {"Perhaps. Shall we test it?", "I would rather just pass."},
    {"Nobody just passes the border.", nullptr},
    {"Then I will be the first.", nullptr},
    {"Bold words for a small traveller.", "The border is thin tonight."},
    {"Who left this gap open?", nullptr},
    {"Not me. I only walk through them.", nullptr},
    {"Then you must be the one I was warned about.", "Warned by whom?"},
    {"By the quiet before the storm.", nullptr},
    {"That is a poetic way to say nobody.", nullptr},
    {"Perhaps. Shall we test it?", "I would rather just pass."},
    {"Nobody just passes the border.", nullptr},
    {"Then I will be the first.", nullptr},
    {"Bold words for a small traveller.", "The border is thin tonight."},
    {"Who left this gap open?", nullptr},
    {"Not me. I only walk through them.", nullptr},
    {nullptr, nullptr},
};

// From row 3 on, the speaking side alternates between {4, 1, ...} and {1, 4, ...} rows, and the
// line count repeats 2, 1, 1; only the closing {3, 3, ...} row carries no lines.
constexpr DialogueRow kMidCRows[] = {
    {0, 2, 0, 4, 2}, {0, 1, 0, 5, 1}, {2, 4, 2, 4, 1}, {4, 1, 3, 5, 2}, {1, 4, 4, 4, 1}, {4, 1, 5, 5, 1},
    {1, 4, 0, 4, 2}, {4, 1, 1, 5, 1}, {1, 4, 2, 4, 1}, {4, 1, 3, 5, 2}, {1, 4, 4, 4, 1}, {4, 1, 5, 5, 1},
    {1, 4, 0, 4, 2}, {4, 1, 1, 5, 1}, {1, 4, 2, 4, 1}, {4, 1, 3, 5, 2}, {1, 4, 4, 4, 1}, {4, 1, 5, 5, 1},
    {1, 4, 0, 4, 2}, {4, 1, 1, 5, 1}, {1, 4, 2, 4, 1}, {4, 1, 3, 5, 2}, {1, 4, 4, 4, 1}, {3, 3, 0, 5, 0},
};
// Twenty-four rows with the null pair last, for the 24 rows of kMidCRows.
const char* const kMidCTexts[][2] = {
    {"Then you must be the one I was warned about.", "Warned by whom?"},
    {"By the quiet before the storm.", nullptr},
    {"That is a poetic way to say nobody.", nullptr},
    {"Perhaps. Shall we test it?", "I would rather just pass."},
    {"Nobody just passes the border.", nullptr},
    {"Then I will be the first.", nullptr},
    {"Bold words for a small traveller.", "The border is thin tonight."},
    {"Who left this gap open?", nullptr},
    {"Not me. I only walk through them.", nullptr},
    {"Then you must be the one I was warned about.", "Warned by whom?"},
    {"By the quiet before the storm.", nullptr},
    {"That is a poetic way to say nobody.", nullptr},
    {"Perhaps. Shall we test it?", "I would rather just pass."},
    {"Nobody just passes the border.", nullptr},
    {"Then I will be the first.", nullptr},
    {"Bold words for a small traveller.", "The border is thin tonight."},
    {"Who left this gap open?", nullptr},
    {"Not me. I only walk through them.", nullptr},
    {"Then you must be the one I was warned about.", "Warned by whom?"},
    {"By the quiet before the storm.", nullptr},
    {"That is a poetic way to say nobody.", nullptr},
    {"Perhaps. Shall we test it?", "I would rather just pass."},
    {"Nobody just passes the border.", nullptr},
    {nullptr, nullptr},
};

// The table holds two talks. The second opens at row 17 with right mode 2 and left mode 0, unlike
// the {0, 2, ...} start of row 0. The boss-face column runs 8 to 11 in the first talk, 13 and 12
// in rows 17-18, the midboss faces 0 to 5 from row 19, and 12 and 13 again from row 46.
constexpr DialogueRow kTalkARows[] = {
    {0, 2, 0, 0, 2},  {0, 1, 0, 1, 1},  {2, 4, 10, 0, 1}, {4, 1, 11, 1, 2}, {1, 4, 8, 0, 1},  {4, 1, 9, 1, 1},
    {1, 4, 10, 0, 2}, {4, 1, 11, 1, 1}, {1, 4, 8, 0, 1},  {4, 1, 9, 1, 2},  {1, 4, 10, 0, 1}, {4, 1, 11, 1, 1},
    {1, 4, 8, 0, 2},  {4, 1, 9, 1, 1},  {1, 4, 10, 0, 1}, {4, 1, 11, 1, 2}, {3, 3, 8, 0, 0},  {2, 0, 13, 1, 1},
    {4, 2, 12, 0, 2}, {2, 4, 1, 1, 1},  {1, 4, 2, 0, 1},  {4, 1, 3, 1, 2},  {1, 4, 4, 0, 1},  {4, 1, 5, 1, 1},
    {1, 4, 0, 0, 2},  {4, 1, 1, 1, 1},  {1, 4, 2, 0, 1},  {4, 1, 3, 1, 2},  {1, 4, 4, 0, 1},  {4, 1, 5, 1, 1},
    {1, 4, 0, 0, 2},  {4, 1, 1, 1, 1},  {1, 4, 2, 0, 1},  {4, 1, 3, 1, 2},  {1, 4, 4, 0, 1},  {4, 1, 5, 1, 1},
    {1, 4, 0, 0, 2},  {4, 1, 1, 1, 1},  {1, 4, 2, 0, 1},  {4, 1, 3, 1, 2},  {1, 4, 4, 0, 1},  {4, 1, 5, 1, 1},
    {1, 4, 0, 0, 2},  {4, 1, 1, 1, 1},  {1, 4, 2, 0, 1},  {4, 1, 3, 1, 2},  {2, 4, 12, 0, 1}, {4, 1, 13, 1, 1},
    {1, 4, 12, 0, 2}, {4, 1, 13, 1, 1}, {1, 4, 12, 0, 1}, {4, 1, 13, 1, 2}, {3, 3, 12, 0, 0},
};
// Fifty-three text rows for the 53 rows above; rows 16 and 52 hold the null pairs of the two
// closing rows.
const char* const kTalkATexts[][2] = {
    {"The meadow looks different at night.", "The flowers are all closed."},
    {"Someone is standing in the field.", nullptr},
    {"Welcome back, traveller.", nullptr},
    {"Have we met?", "In the morning, long ago."},
    {"You look taller now.", nullptr},
    {"The night suits me better.", nullptr},
    {"What happened to the meadow?", "It is dreaming. So am I."},
    {"Then I should wake you both.", nullptr},
    {"Try, if you like.", nullptr},
    {"The stars are moving.", "They do that when I am awake."},
    {"Is that a threat?", nullptr},
    {"Only a fact.", nullptr},
    {"I heard music just now.", "It is mine. It plays when I am serious."},
    {"Then let us be serious.", nullptr},
    {"That was quite a dream.", nullptr},
    {"I am awake now, thanks to you.", "Was it a good dream?"},
    {nullptr, nullptr},
    {"It had its moments.", nullptr},
    {"Someone else is coming.", "I know her."},
    {"She keeps the border.", nullptr},
    {"And she looks upset.", nullptr},
    {"You made a lot of noise.", "That was not all me."},
    {"Nobody ever admits it.", nullptr},
    {"The tower sent me to look.", nullptr},
    {"The night is busy today.", "Everyone came to see the fight."},
    {"I hope they enjoyed it.", nullptr},
    {"It was a fine match.", nullptr},
    {"The morning will come soon.", "Then I should head home."},
    {"Come back in spring.", nullptr},
    {"I will.", nullptr},
    {"The gap is closing.", "Good night, all of you."},
    {"The meadow looks different at night.", nullptr},
    {"The flowers are all closed.", nullptr},
    {"Someone is standing in the field.", "Welcome back, traveller."},
    {"Have we met?", nullptr},
    {"In the morning, long ago.", nullptr},
    {"You look taller now.", "The night suits me better."},
    {"What happened to the meadow?", nullptr},
    {"It is dreaming. So am I.", nullptr},
    {"Then I should wake you both.", "Try, if you like."},
    {"The stars are moving.", nullptr},
    {"They do that when I am awake.", nullptr},
    {"Is that a threat?", "Only a fact."},
    {"I heard music just now.", nullptr},
    {"It is mine. It plays when I am serious.", nullptr},
    {"Then let us be serious.", "That was quite a dream."},
    {"I am awake now, thanks to you.", nullptr},
    {"Was it a good dream?", nullptr},
    {"It had its moments.", "Someone else is coming."},
    {"I know her.", nullptr},
    {"She keeps the border.", nullptr},
    {"And she looks upset.", "You made a lot of noise."},
    {nullptr, nullptr},
};

// The second talk opens at row 23 with the same first three columns as row 0. This is the only
// table here whose boss-face column uses 6 and 7, in rows 31 to 38.
constexpr DialogueRow kTalkBRows[] = {
    {0, 2, 0, 2, 2},  {0, 1, 0, 3, 1},  {2, 4, 10, 2, 1}, {4, 1, 11, 3, 2}, {1, 4, 8, 2, 1},  {4, 1, 9, 3, 1},
    {1, 4, 10, 2, 2}, {4, 1, 11, 3, 1}, {1, 4, 8, 2, 1},  {4, 1, 9, 3, 2},  {1, 4, 10, 2, 1}, {4, 1, 11, 3, 1},
    {1, 4, 8, 2, 2},  {4, 1, 9, 3, 1},  {1, 4, 10, 2, 1}, {4, 1, 11, 3, 2}, {1, 4, 8, 2, 1},  {4, 1, 9, 3, 1},
    {1, 4, 10, 2, 2}, {4, 1, 11, 3, 1}, {1, 4, 8, 2, 1},  {4, 1, 9, 3, 2},  {3, 3, 8, 2, 0},  {0, 2, 0, 3, 1},
    {0, 1, 0, 2, 2},  {0, 1, 0, 3, 1},  {2, 4, 2, 2, 1},  {4, 1, 3, 3, 2},  {1, 4, 4, 2, 1},  {4, 1, 5, 3, 1},
    {1, 4, 0, 2, 2},  {2, 4, 7, 3, 1},  {1, 4, 6, 2, 1},  {4, 1, 7, 3, 2},  {1, 4, 6, 2, 1},  {4, 1, 7, 3, 1},
    {1, 4, 6, 2, 2},  {4, 1, 7, 3, 1},  {1, 4, 6, 2, 1},  {2, 4, 13, 3, 2}, {1, 4, 12, 2, 1}, {4, 1, 13, 3, 1},
    {1, 4, 12, 2, 2}, {4, 1, 13, 3, 1}, {1, 4, 12, 2, 1}, {4, 1, 13, 3, 2}, {1, 4, 12, 2, 1}, {4, 1, 13, 3, 1},
    {1, 4, 12, 2, 2}, {4, 1, 13, 3, 1}, {1, 4, 12, 2, 1}, {4, 1, 13, 3, 2}, {1, 4, 12, 2, 1}, {4, 1, 13, 3, 1},
    {1, 4, 12, 2, 2}, {4, 1, 13, 3, 1}, {1, 4, 12, 2, 1}, {4, 1, 13, 3, 2}, {1, 4, 12, 2, 1}, {3, 3, 12, 3, 0},
};
// Sixty text rows; the null pairs at rows 22 and 59 belong to the closing rows.
const char* const kTalkBTexts[][2] = {
    {"That was not all me.", "Nobody ever admits it."},
    {"The tower sent me to look.", nullptr},
    {"The night is busy today.", nullptr},
    {"Everyone came to see the fight.", "I hope they enjoyed it."},
    {"It was a fine match.", nullptr},
    {"The morning will come soon.", nullptr},
    {"Then I should head home.", "Come back in spring."},
    {"I will.", nullptr},
    {"The gap is closing.", nullptr},
    {"Good night, all of you.", "The meadow looks different at night."},
    {"The flowers are all closed.", nullptr},
    {"Someone is standing in the field.", nullptr},
    {"Welcome back, traveller.", "Have we met?"},
    {"In the morning, long ago.", nullptr},
    {"You look taller now.", nullptr},
    {"The night suits me better.", "What happened to the meadow?"},
    {"It is dreaming. So am I.", nullptr},
    {"Then I should wake you both.", nullptr},
    {"Try, if you like.", "The stars are moving."},
    {"They do that when I am awake.", nullptr},
    {"Is that a threat?", nullptr},
    {"Only a fact.", "I heard music just now."},
    {nullptr, nullptr},
    {"It is mine. It plays when I am serious.", nullptr},
    {"Then let us be serious.", "That was quite a dream."},
    {"I am awake now, thanks to you.", nullptr},
    {"Was it a good dream?", nullptr},
    {"It had its moments.", "Someone else is coming."},
    {"I know her.", nullptr},
    {"She keeps the border.", nullptr},
    {"And she looks upset.", "You made a lot of noise."},
    {"That was not all me.", nullptr},
    {"Nobody ever admits it.", nullptr},
    {"The tower sent me to look.", "The night is busy today."},
    {"Everyone came to see the fight.", nullptr},
    {"I hope they enjoyed it.", nullptr},
    {"It was a fine match.", "The morning will come soon."},
    {"Then I should head home.", nullptr},
    {"Come back in spring.", nullptr},
    {"I will.", "The gap is closing."},
    {"Good night, all of you.", nullptr},
    {"The meadow looks different at night.", nullptr},
    {"The flowers are all closed.", "Someone is standing in the field."},
    {"Welcome back, traveller.", nullptr},
    {"Have we met?", nullptr},
    {"In the morning, long ago.", "You look taller now."},
    {"The night suits me better.", nullptr},
    {"What happened to the meadow?", nullptr},
    {"It is dreaming. So am I.", "Then I should wake you both."},
    {"Try, if you like.", nullptr},
    {"The stars are moving.", nullptr},
    {"They do that when I am awake.", "Is that a threat?"},
    {"Only a fact.", nullptr},
    {"I heard music just now.", nullptr},
    {"It is mine. It plays when I am serious.", "Then let us be serious."},
    {"That was quite a dream.", nullptr},
    {"I am awake now, thanks to you.", nullptr},
    {"Was it a good dream?", "It had its moments."},
    {"Someone else is coming.", nullptr},
    {nullptr, nullptr},
};

// The second talk opens at row 38 with two {2, 0, ...} rows before the {4, 2, ...} row, one more
// such row than talk A's second opening has.
constexpr DialogueRow kTalkCRows[] = {
    {0, 2, 0, 4, 2},  {0, 1, 0, 5, 1},  {0, 1, 0, 4, 1},  {2, 4, 11, 5, 2}, {1, 4, 8, 4, 1},  {4, 1, 9, 5, 1},
    {1, 4, 10, 4, 2}, {4, 1, 11, 5, 1}, {1, 4, 8, 4, 1},  {2, 4, 3, 5, 2},  {1, 4, 4, 4, 1},  {4, 1, 5, 5, 1},
    {1, 4, 0, 4, 2},  {4, 1, 1, 5, 1},  {1, 4, 2, 4, 1},  {4, 1, 3, 5, 2},  {1, 4, 4, 4, 1},  {4, 1, 5, 5, 1},
    {1, 4, 0, 4, 2},  {4, 1, 1, 5, 1},  {1, 4, 2, 4, 1},  {4, 1, 3, 5, 2},  {1, 4, 4, 4, 1},  {4, 1, 5, 5, 1},
    {1, 4, 0, 4, 2},  {4, 1, 1, 5, 1},  {1, 4, 2, 4, 1},  {4, 1, 3, 5, 2},  {1, 4, 4, 4, 1},  {4, 1, 5, 5, 1},
    {1, 4, 0, 4, 2},  {4, 1, 1, 5, 1},  {1, 4, 2, 4, 1},  {4, 1, 3, 5, 2},  {1, 4, 4, 4, 1},  {4, 1, 5, 5, 1},
    {1, 4, 0, 4, 2},  {3, 3, 0, 5, 0},  {2, 0, 12, 4, 1}, {2, 0, 3, 5, 2},  {4, 2, 4, 4, 1},  {4, 1, 5, 5, 1},
    {1, 4, 0, 4, 2},  {4, 1, 1, 5, 1},  {1, 4, 2, 4, 1},  {4, 1, 3, 5, 2},  {1, 4, 4, 4, 1},  {4, 1, 5, 5, 1},
    {1, 4, 0, 4, 2},  {4, 1, 1, 5, 1},  {1, 4, 2, 4, 1},  {4, 1, 3, 5, 2},  {1, 4, 4, 4, 1},  {4, 1, 5, 5, 1},
    {1, 4, 0, 4, 2},  {4, 1, 1, 5, 1},  {1, 4, 2, 4, 1},  {4, 1, 3, 5, 2},  {1, 4, 4, 4, 1},  {2, 4, 13, 5, 1},
    {1, 4, 12, 4, 2}, {4, 1, 13, 5, 1}, {1, 4, 12, 4, 1}, {4, 1, 13, 5, 2}, {1, 4, 12, 4, 1}, {4, 1, 13, 5, 1},
    {1, 4, 12, 4, 2}, {4, 1, 13, 5, 1}, {1, 4, 12, 4, 1}, {4, 1, 13, 5, 2}, {1, 4, 12, 4, 1}, {4, 1, 13, 5, 1},
    {1, 4, 12, 4, 2}, {4, 1, 13, 5, 1}, {1, 4, 12, 4, 1}, {4, 1, 13, 5, 2}, {1, 4, 12, 4, 1}, {4, 1, 13, 5, 1},
    {1, 4, 12, 4, 2}, {4, 1, 13, 5, 1}, {1, 4, 12, 4, 1}, {4, 1, 13, 5, 2}, {1, 4, 12, 4, 1}, {4, 1, 13, 5, 1},
    {1, 4, 12, 4, 2}, {4, 1, 13, 5, 1}, {1, 4, 12, 4, 1}, {3, 3, 12, 5, 0},
};
// Eighty-eight rows; rows 37 and 87 pair with the closing rows.
const char* const kTalkCTexts[][2] = {
    {"I know her.", "She keeps the border."},
    {"And she looks upset.", nullptr},
    {"You made a lot of noise.", nullptr},
    {"That was not all me.", "Nobody ever admits it."},
    {"The tower sent me to look.", nullptr},
    {"The night is busy today.", nullptr},
    {"Everyone came to see the fight.", "I hope they enjoyed it."},
    {"It was a fine match.", nullptr},
    {"The morning will come soon.", nullptr},
    {"Then I should head home.", "Come back in spring."},
    {"I will.", nullptr},
    {"The gap is closing.", nullptr},
    {"Good night, all of you.", "The meadow looks different at night."},
    {"The flowers are all closed.", nullptr},
    {"Someone is standing in the field.", nullptr},
    {"Welcome back, traveller.", "Have we met?"},
    {"In the morning, long ago.", nullptr},
    {"You look taller now.", nullptr},
    {"The night suits me better.", "What happened to the meadow?"},
    {"It is dreaming. So am I.", nullptr},
    {"Then I should wake you both.", nullptr},
    {"Try, if you like.", "The stars are moving."},
    {"They do that when I am awake.", nullptr},
    {"Is that a threat?", nullptr},
    {"Only a fact.", "I heard music just now."},
    {"It is mine. It plays when I am serious.", nullptr},
    {"Then let us be serious.", nullptr},
    {"That was quite a dream.", "I am awake now, thanks to you."},
    {"Was it a good dream?", nullptr},
    {"It had its moments.", nullptr},
    {"Someone else is coming.", "I know her."},
    {"She keeps the border.", nullptr},
    {"And she looks upset.", nullptr},
    {"You made a lot of noise.", "That was not all me."},
    {"Nobody ever admits it.", nullptr},
    {"The tower sent me to look.", nullptr},
    {"The night is busy today.", "Everyone came to see the fight."},
    {nullptr, nullptr},
    {"I hope they enjoyed it.", nullptr},
    {"It was a fine match.", "The morning will come soon."},
    {"Then I should head home.", nullptr},
    {"Come back in spring.", nullptr},
    {"I will.", "The gap is closing."},
    {"Good night, all of you.", nullptr},
    {"The meadow looks different at night.", nullptr},
    {"The flowers are all closed.", "Someone is standing in the field."},
    {"Welcome back, traveller.", nullptr},
    {"Have we met?", nullptr},
    {"In the morning, long ago.", "You look taller now."},
    {"The night suits me better.", nullptr},
    {"What happened to the meadow?", nullptr},
    {"It is dreaming. So am I.", "Then I should wake you both."},
    {"Try, if you like.", nullptr},
    {"The stars are moving.", nullptr},
    {"They do that when I am awake.", "Is that a threat?"},
    {"Only a fact.", nullptr},
    {"I heard music just now.", nullptr},
    {"It is mine. It plays when I am serious.", "Then let us be serious."},
    {"That was quite a dream.", nullptr},
    {"I am awake now, thanks to you.", nullptr},
    {"Was it a good dream?", "It had its moments."},
    {"Someone else is coming.", nullptr},
    {"I know her.", nullptr},
    {"She keeps the border.", "And she looks upset."},
    {"You made a lot of noise.", nullptr},
    {"That was not all me.", nullptr},
    {"Nobody ever admits it.", "The tower sent me to look."},
    {"The night is busy today.", nullptr},
    {"Everyone came to see the fight.", nullptr},
    {"I hope they enjoyed it.", "It was a fine match."},
    {"The morning will come soon.", nullptr},
    {"Then I should head home.", nullptr},
    {"Come back in spring.", "I will."},
    {"The gap is closing.", nullptr},
    {"Good night, all of you.", nullptr},
    {"The meadow looks different at night.", "The flowers are all closed."},
    {"Someone is standing in the field.", nullptr},
    {"Welcome back, traveller.", nullptr},
    {"Have we met?", "In the morning, long ago."},
    {"You look taller now.", nullptr},
    {"The night suits me better.", nullptr},
    {"What happened to the meadow?", "It is dreaming. So am I."},
    {"Then I should wake you both.", nullptr},
    {"Try, if you like.", nullptr},
    {"The stars are moving.", "They do that when I am awake."},
    {"Is that a threat?", nullptr},
    {"Only a fact.", nullptr},
    {nullptr, nullptr},
};

// Each Conversation is rows, texts and a count. The counts 15, 16 and 24 are written by hand and
// equal the length of both arrays they go with.
const Conversation kMidConversations[3] = {
    {kMidARows, kMidATexts, 15},
    {kMidBRows, kMidBTexts, 16},
    {kMidCRows, kMidCTexts, 24},
};
// The same for the boss: 53, 60 and 88.
const Conversation kConversations[3] = {
    {kTalkARows, kTalkATexts, 53},
    {kTalkBRows, kTalkBTexts, 60},
    {kTalkCRows, kTalkCTexts, 88},
};

// Kind 7 spans two runs, each with its own load; slots 195 to 199 stay free.
constexpr EnemyRun kRuns[] = {
    {2, 5, nullptr, false, 0.0f, 100, 32, nullptr},
    {6, 36, "Model/other/MC.mv1", true, 0.25f, 7, 32, nullptr},
    {37, 59, "Model/fairy/R.mv1", true, 0.1f, 4, 32, nullptr},
    {60, 109, "Model/Other/furball.mv1", true, 0.15f, 5, 32, nullptr, 0.5f},
    {110, 129, "Model/fairy/W.mv1", true, 0.1f, 6, 32, nullptr},
    {130, 194, "Model/other/MC.mv1", true, 0.25f, 7, 32, nullptr},
};

// A load (or clone) into a slot, with no operations yet.
constexpr PlacedModel Load(int slot, const char* file, int cloneOf = -1, DecorSource source = DecorSource::Model) {
  // The calls below pass either a file with cloneOf -1 or nullptr with the entry to copy, as
  // entries 1 and 2 copy entry 0 and entries from 6 on copy entry 5.
  return PlacedModel{.file = file, .cloneOf = cloneOf, .ops = "", .slot = slot, .source = source};
}

// Operations on what a slot holds.
constexpr PlacedModel Set(int slot, const char* ops, Vector3 scale, Vector3 position = {}, Vector3 rotation = {},
                          float opacity = 1.0f) {
  // Leaves the slot's content as it is (null file, source Keep) and applies ops. In every call
  // here, the letters of ops match the arguments given: P with a position, R with a rotation, O
  // with an opacity, and S always, with the scale. The letter order differs between rows and is
  // kept as written.
  return PlacedModel{.file = nullptr,
                     .cloneOf = -1,
                     .scale = scale,
                     .position = position,
                     .rotation = rotation,
                     .ops = ops,
                     .slot = slot,
                     .source = DecorSource::Keep,
                     .opacity = opacity};
}

// The phantasm entries follow the stage's own model entries: the eight domes take kPhantasmSlot +
// 0 to 7, and the gap, night-dome and light models sit at kPhantasmSlot plus their constants.
constexpr int kPhantasmSlot = kStageModelCount;  // phantasmModels 0 as a decor entry

// Each group of entries is loaded (and cloned) first, then set in place.
constexpr auto kDecor = [] {
  // The size must equal the rows written. That is 1 + 3 + 3 + 1, then two rows per entry from 5 to
  // kStageModelCount - 1, then 1 + 1 + 8 + 3 + 8 + 1 + 1, giving 21 + 2 × kStageModelCount; 81
  // matches a kStageModelCount of 30. With fewer entries, value-initialised rows remain at the
  // end, and decorCount still counts them.
  std::array<PlacedModel, 81> rows{};
  int n = 0;
  rows[n++] = Load(kArenaSlot, "Dome/talvo/dome.mv1");
  // Entry 0 loads the mat model, and entries 1 and 2 are copies of it.
  for (int i = 0; i < 3; ++i) rows[n++] = Load(i, i == 0 ? "Dome/talvo/mat.mv1" : nullptr, i == 0 ? -1 : 0);
  for (int i = 0; i < 3; ++i) {
    // The three copies line up along z at 2000, 0 and -2000 (i = 0, 1, 2), all at y -160 with
    // scale 2.
    rows[n++] = Set(i, "PS", {2.0f, 2.0f, 2.0f}, {0.0f, -160.0f, 2000.0f * static_cast<float>(1 - i)});
  }
  // Entry 4 is filled from an image rather than a model.
  rows[n++] = Load(4, "Dome/talvo/object.png", -1, DecorSource::Image);
  // Entry 5 loads the wall model, and every later stage entry copies it.
  for (int k = 5; k < kStageModelCount; ++k)
    rows[n++] = Load(k, k == 5 ? "Dome/talvo/wall.mv1" : nullptr, k == 5 ? -1 : 5);
  for (int k = 5; k < kStageModelCount; ++k) {
    // Even entries go to x 175 and odd ones to -175, and z steps 300 for each pair: entries 5 and
    // 6 sit at -1800, 7 and 8 at -1500, and with 30 entries the last one, 29, sits alone at 1800.
    rows[n++] =
        Set(k, "PSO", {0.25f, 0.25f, 0.25f},
            {k % 2 == 0 ? 175.0f : -175.0f, -145.0f, 300.0f * static_cast<float>((k - 5) / 2) - 1800.0f}, {}, 0.6f);
  }
  // The arena is scaled by 6, lowered to y -600 and given π in the second rotation component.
  rows[n++] = Set(kArenaSlot, "SRP", {6.0f, 6.0f, 6.0f}, {0.0f, -600.0f, 0.0f}, {0.0f, kPi, 0.0f});
  // Entry 3 is given a place but nothing is loaded into it.
  rows[n++] = Set(3, "SRP", {50.0f, 50.0f, 50.0f}, {90.0f, -160.0f, -400.0f}, {0.0f, kPi, 0.0f});
  constexpr const char* kDomes[] = {"Dome/exlurra/M0/dome.mv1", "Dome/exlurra/M1/dome.mv1", "Dome/exlurra/M2/dome.mv1",
                                    "Dome/exlurra/M3/dome.mv1", "Dome/exlurra/M4/dome.mv1", "Dome/exlurra/M5/dome.mv1",
                                    "Dome/exlurra/M6/dome.mv1", "Dome/exlurra/M7/dome.mv1"};
  for (int i = 0; i < 8; ++i) rows[n++] = Load(kPhantasmSlot + i, kDomes[i]);
  // The gap model gets a load row here but no Set row below.
  rows[n++] = Load(kPhantasmSlot + kGapModel, "Dome/exlurra/sukima.mv1");
  rows[n++] = Load(kPhantasmSlot + kNightDome, "Dome/exlurra/night/dome.mv1");
  rows[n++] = Load(kPhantasmSlot + kLightModel, "Dome/exlurra/light.mv1");
  for (int i = 0; i < 8; ++i) {
    // All eight domes share scale 3.5 and rotation {-π/6, π, 0}.
    rows[n++] = Set(kPhantasmSlot + i, "SR", {3.5f, 3.5f, 3.5f}, {}, {-kPi / 6.0f, kPi, 0.0f});
  }
  rows[n++] = Set(kPhantasmSlot + kNightDome, "S", {3.5f, 3.5f, 3.5f});
  // A y scale of 0 flattens the light model; it sits at y -149, just above the mat copies at -160,
  // with opacity 0.4.
  rows[n++] = Set(kPhantasmSlot + kLightModel, "SPO", {4.0f, 0.0f, 4.0f}, {-200.0f, -149.0f, 0.0f}, {}, 0.4f);
  return rows;
}();

}  // namespace

// The first two numbers of each row match the entry ranges laid out along z above: 0 to 2 for the
// mat copies and 5 to 29 for the wall copies, the latter ending where 30 stage entries end.
constexpr DecorScroll kDecorScrolls[] = {{0, 2, 1500.0f, 6000.0f}, {5, 29, 1800.0f, 3600.0f}};
// A miss and a bomb leave group 20, and group 15 while attack slot 14 runs.
constexpr KeptGroup kKeptGroups[] = {{20, kAnySlot}, {15, 14}};

// A single rule, for group 32 with any owner; groupDrawRuleCount below is 1 to match.
constexpr GroupDrawRule kGroupDraws[] = {{kAnyOwner, 32, kDrawStill}};

// Hooks the scenery pass calls: the midboss section's slot 5 draws DrawPhantasmMidboss5Box, and
// the boss section's slot 4 draws DrawPhantasmBeamLines. figureCount below must stay equal to the
// row count, 2.
constexpr FigureRow kFigures[] = {{kSectionMidboss, 5, 1, DrawPhantasmMidboss5Box},
                                  {kSectionBoss, 4, 0, DrawPhantasmBeamLines}};

// A const object at namespace scope has internal linkage in C++; this extern declaration gives
// kPhantasmContent external linkage so other files can name it.
extern const StageContent kPhantasmContent;
// The std::size counts follow their tables, but faceFileCount 14, decorScrollCount 2, the 2 in
// keptGroups, groupDrawRuleCount 1 and figureCount 2 are literals and must change with kFaces,
// kDecorScrolls, kKeptGroups, kGroupDraws and kFigures. thirdPlayers sets the bits of players 2
// and 3.
const StageContent kPhantasmContent = {
    .order = kOrder,
    .mass = 45.0f,
    .bossModelFull = "Model/ExLurra/md.pmd",
    .bossModelLow = "Model/ExLurra/low/md.mv1",
    .alwaysLow = false,
    .groups = kGroups,
    .groupCount = static_cast<int>(std::size(kGroups)),
    .portrait = nullptr,  // put on Actor 1 at each attempt
    .stageMusic = "Bgm/stage8.mp3",
    .bossMusic = "Bgm/boss8_1.mp3",
    .loopStartMs = 30578,
    .bossMusicFirst = false,
    .names = kNames.data(),
    .nameCount = static_cast<int>(kNames.size()),
    .slots = kSlots.data(),
    .slotCount = static_cast<int>(kSlots.size()),
    .bossSequence = &kBossSequences,
    .bossSequenceByPlayer = nullptr,
    .midbossSequence = &kMidbossSequences,
    .faceDirectory = nullptr,
    .faceCount = 0,
    .stageCaption = "Road theme: Border of the Night Meadow",
    .bossCaption = "Midboss theme: Keeper of the Gap",
    .title = "ＥＸＴＲＡ ＳＴＡＧＥ２",
    .logo = "image/stagelogo/stage7.png",
    .speakerTitle = "Dreamer of the Night Meadow",
    .speakerName = "Lurra",
    .midbossSpeakerTitle = "Keeper of the Border",
    .midbossSpeakerName = "Dorise Veilwright",
    .conversations = kConversations,
    .midbossConversations = kMidConversations,
    .runs = kRuns,
    .runCount = static_cast<int>(std::size(kRuns)),
    .arena = nullptr,
    .decor = kDecor.data(),
    .decorCount = static_cast<int>(kDecor.size()),
    .decorExtra = nullptr,
    .normalBackground = {254, 182, 123},
    .spellBackground = {0, 0, 0},
    .spellTint = {0.2f, 0.2f, 0.2f, 1.0f},
    .setsColours = true,
    .setsFog = false,
    .setsClearColour = false,
    .fogColour = {0, 0, 0},
    .midbossModelFull = "Model/Dorise/md.pmd",
    .midbossModelLow = "Model/Dorise/low/md.mv1",
    .thirdModelFull = "Model/Morvyn/md.pmd",
    .thirdModelLow = "Model/Morvyn/low/md.mv1",
    .thirdPlayers = PlayerBit(2) | PlayerBit(3),
    .bossMusic2 = "Bgm/boss8_2.mp3",
    .bossLoopStartMs = 2000,
    .boss2LoopStartMs = 42807,
    .faceFiles = kFaces,
    .faceFileCount = 14,
    .bossCaption2 = "Boss theme: Dawn That Would Not Come",
    .decorScrolls = kDecorScrolls,
    .decorScrollCount = 2,
    .keptGroups = {kKeptGroups, 2},
    .groupDrawRules = kGroupDraws,
    .groupDrawRuleCount = 1,
    .figures = kFigures,
    .figureCount = 2,
};
