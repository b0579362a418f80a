// Stage 4's content (stage index 3): the boss Verdra, whose spell cards,
// sequence and part of whose bullet groups depend on the player, and the
// midboss Imsel; the fight tables, the three conversations, the enemy pool
// with its sprite familiars, and the library of shelves, floors and spell
// domes (no arena model).
#include <array>
#include <cstdint>
#include <iterator>

#include "core/game_state.h"
#include "scripts/stage4/stage4_attacks.h"
#include "scripts/stage4/stage4_common.h"
#include "scripts/stage_content.h"

namespace {

// Short names that keep the kGroups rows narrow: K fills a float column and KI the int column of
// any row that passes kKeepFloat or kKeepInt instead of a number of its own.
constexpr float K = kKeepFloat;
constexpr int KI = kKeepInt;

// The loader steps handed over as kStage4Content.order, closed by LoaderStep::End. The order is
// not numeric: L10 and L12 sit between L6 and L7, and L11 comes after L9, so renumbering a step
// does not move it.
constexpr LoaderStep kOrder[] = {LoaderStep::L1, LoaderStep::L2,  LoaderStep::L3,  LoaderStep::L4, LoaderStep::L5,
                                 LoaderStep::L6, LoaderStep::L10, LoaderStep::L12, LoaderStep::L7, LoaderStep::L8,
                                 LoaderStep::L9, LoaderStep::L11, LoaderStep::End};

// One bit per player from PlayerBit. A kGroups row ORs together the bits of every player it
// serves, so P1 | P5 is one row shared by players 1 and 5.
constexpr std::uint8_t P0 = PlayerBit(0);
constexpr std::uint8_t P1 = PlayerBit(1);
constexpr std::uint8_t P2 = PlayerBit(2);
constexpr std::uint8_t P3 = PlayerBit(3);
constexpr std::uint8_t P4 = PlayerBit(4);
constexpr std::uint8_t P5 = PlayerBit(5);
// Difficulty bands for kGroups rows. A player whose graphic changes with difficulty gets one row
// per band: players 1 and 5 in group 4 take the normal V.png on kEN and the large one on kHL. The
// four group-4 rows together hold each of the six player bits once.
constexpr DifficultyBand kAny = DifficultyBand::Any;
constexpr DifficultyBand kEN = DifficultyBand::EasyNormal;
constexpr DifficultyBand kHL = DifficultyBand::HardUp;

// The groups every player shares, then the player's own groups in group
// order (rows for other players or difficulties are skipped).
constexpr GroupGraphic kGroups[] = {
    {0, "shot/normal/B.png", false, K, K, KI},
    {1, "shot/normal/R.png", false, K, K, KI},
    {2, "shot/model/LB.mv1", true, 20.0f, 1.0f, 2},
    {3, "shot/model/LR.mv1", true, 20.0f, 1.0f, 2},
    {12, "shot/model/kunai_b.mv1", true, 8.0f, 0.4f, 4},
    {13, "shot/leaf/B.png", false, 3.5f, K, 1},
    {14, "shot/normal/M.png", false, K, K, KI},
    {15, "shot/plaster/M.png", false, 3.0f, 1.0f, KI},
    {16, "shot/large/V.png", false, 16.0f, 2.0f, KI},
    {17, "shot/model/LB.mv1", true, 20.0f, 1.0f, 2},
    // Group 4.
    {4, "shot/other/fire.png", false, 12.0f, 1.5f, KI, P0 | P2 | P4},
    {4, "shot/normal/V.png", false, 12.0f, K, KI, P1 | P5, kEN},
    {4, "shot/large/V.png", false, 16.0f, 2.0f, KI, P1 | P5, kHL},
    {4, "shot/normal/V.png", false, 12.0f, K, KI, P3},
    // Group 5.
    {5, "shot/normal/Y.png", false, K, K, KI, P0 | P3},
    {5, "shot/leaf/M.png", false, 3.5f, K, 1, P1 | P2 | P4},
    {5, "shot/other/fire.png", false, 12.0f, 1.5f, KI, P5},
    // Group 6.
    {6, "shot/leaf/R.png", false, 3.5f, K, 1, P0 | P2 | P4 | P5},
    {6, "shot/large/Y.png", false, 16.0f, 2.0f, KI, P1 | P3},
    // Group 7.
    {7, "shot/normal/Q.png", false, K, K, KI, P0 | P1 | P3 | P5},
    {7, "shot/normal/Y.png", false, K, K, KI, P2 | P4},
    // Group 8: player 4 has none.
    {8, "shot/normal/O.png", false, K, K, KI, P0 | P1 | P2 | P3 | P5},
    // Group 9.
    {9, "shot/large/V.png", false, 16.0f, 2.0f, KI, P0},
    {9, "shot/normal/M.png", false, K, K, KI, P1 | P2 | P3 | P4 | P5},
    // Group 10.
    {10, "shot/large/Y.png", false, 16.0f, 2.0f, KI, P0},
    {10, "shot/large/M.png", false, 16.0f, 2.0f, KI, P1 | P2 | P3 | P4 | P5},
    // Group 11.
    {11, "shot/large/M.png", false, 16.0f, 2.0f, KI, P0},
    {11, "shot/model/laser_c.mv1", true, 70.0f, 0.025f, 4, P1 | P5, kEN},
    {11, "shot/model/LB.mv1", true, 5.0f, K, 2, P1 | P5, kHL},
    {11, "shot/large/R.png", false, 16.0f, 2.0f, KI, P2},
    {11, "shot/normal/Y.png", false, K, K, KI, P3 | P4, kEN},
    {11, "shot/normal/W.png", false, K, K, KI, P3 | P4, kHL},
    // Group 18: player 5 only.
    {18, "shot/large/Y.png", false, 16.0f, 2.0f, KI, P5, kAny},
};

// Boss slot 21 (after-defeat) shares its row, time and life with midboss
// slot 0, which the midboss fight never reads.
// The attack names and attack-table rows, read from the stage's attack table.
constexpr const auto& kNames = kPhaseNameRows<kStage4Attacks>;
// Both are references to template variables built from kStage4Attacks, and kStage4Content passes
// their .data() and .size(). Adding or removing a row in that table therefore changes the names
// and slot values with no edit here.
constexpr const auto& kSlots = kAttackSlotValues<kStage4Attacks>;

// One slot list per player and difficulty, each ending in 0: it opens with 1, has -2 third, and
// closes with -21 before the 0. Normal adds two slots to Easy; Hard moves those two up by one and
// adds one more. Player 0: Easy 1, 3, -2, -16, -21; Normal inserts 14 and 19; Hard turns 3 into 4
// and 14 into 15 and adds 17. A negative entry keeps its sign in all three lists of its player, as
// -16 does.
constexpr std::int32_t kP0E[] = {1, 3, -2, -16, -21, 0};
constexpr std::int32_t kP0N[] = {1, 3, -2, 14, -16, 19, -21, 0};
constexpr std::int32_t kP0H[] = {1, 4, -2, 15, -16, 19, 17, -21, 0};
constexpr std::int32_t kP1E[] = {1, 6, -2, -18, -21, 0};
constexpr std::int32_t kP1N[] = {1, 6, -2, 9, -18, 19, -21, 0};
constexpr std::int32_t kP1H[] = {1, 7, -2, 10, -18, 19, 20, -21, 0};
constexpr std::int32_t kP2E[] = {1, 8, -2, -17, -21, 0};
constexpr std::int32_t kP2N[] = {1, 8, -2, 4, -17, 20, -21, 0};
constexpr std::int32_t kP2H[] = {1, 9, -2, 5, -17, 20, 16, -21, 0};
constexpr std::int32_t kP3E[] = {1, 13, -2, -20, -21, 0};
constexpr std::int32_t kP3N[] = {1, 13, -2, 11, -20, 18, -21, 0};
constexpr std::int32_t kP3H[] = {1, 14, -2, 12, -20, 18, 19, -21, 0};
constexpr std::int32_t kP4E[] = {1, 11, -2, -20, -21, 0};
constexpr std::int32_t kP4N[] = {1, 11, -2, 9, -20, 16, -21, 0};
constexpr std::int32_t kP4H[] = {1, 12, -2, 10, -20, 16, 17, -21, 0};
constexpr std::int32_t kP5E[] = {1, 3, -2, -19, -21, 0};
constexpr std::int32_t kP5N[] = {1, 3, -2, 6, -19, 17, -21, 0};
constexpr std::int32_t kP5H[] = {1, 4, -2, 7, -19, 17, 18, -21, 0};
// Indexed by player, each with five difficulty columns. The last three columns all name the Hard
// list, so every difficulty past Normal gets the same sequence.
constexpr SequenceByDifficulty kBossSequences[6] = {
    {{kP0E, kP0N, kP0H, kP0H, kP0H}}, {{kP1E, kP1N, kP1H, kP1H, kP1H}}, {{kP2E, kP2N, kP2H, kP2H, kP2H}},
    {{kP3E, kP3N, kP3H, kP3H, kP3H}}, {{kP4E, kP4N, kP4H, kP4H, kP4H}}, {{kP5E, kP5N, kP5H, kP5H, kP5H}},
};
// The midboss gets slot 1 and then the closing 0 on every difficulty, so it has only the one
// attack.
constexpr std::int32_t kOneAttack[] = {1, 0};
constexpr SequenceByDifficulty kMidbossSequences = {{kOneAttack, kOneAttack, kOneAttack, kOneAttack, kOneAttack}};

// Right mode / left mode, boss face / player face, lines written. The lines
// are our own texts.
constexpr DialogueRow kTalkARows[] = {
    {0, 2, 0, 0, 1}, {0, 1, 0, 4, 2}, {1, 4, 0, 4, 1}, {1, 4, 1, 4, 1}, {4, 1, 1, 1, 1}, {1, 4, 2, 1, 2},
    {4, 1, 2, 4, 1}, {1, 4, 0, 4, 1}, {4, 1, 0, 1, 2}, {1, 4, 1, 1, 2}, {4, 1, 1, 5, 2}, {4, 1, 1, 1, 2},
    {1, 4, 0, 1, 1}, {4, 1, 0, 4, 1}, {1, 4, 0, 4, 2}, {4, 1, 0, 4, 1}, {1, 4, 1, 4, 1}, {3, 3, 1, 4, 0},
    {0, 2, 3, 2, 2}, {2, 4, 3, 2, 2}, {3, 3, 3, 2, 0},
};
// Line pairs for kTalkARows, matched by index, so both arrays need the same length (21, as
// kConversations states). The second string is null where that row's last column is 1, and both
// are null where it is 0, as in the rows whose first two columns are 3, 3.
const char* const kTalkATexts[][2] = {
    {"These shelves go on forever.", nullptr},
    {"Every book here is out of order.", "Quiet, please. This is a library."},
    {"Sorry. I was looking for the way out.", nullptr},
    {"There is no way out. Only the next shelf.", nullptr},
    {"That sounds tiring.", nullptr},
    {"It is, for those who do not read.", "I read a little."},
    {"Then you know how this story ends.", nullptr},
    {"Not yet. I skipped to the middle.", nullptr},
    {"The middle is where the trouble starts.", "So I noticed."},
    {"Put that book back where you found it.", "I found it on the floor."},
    {"Then it belongs to the floor now.", "Who keeps this place?"},
    {"I do. And I keep it quiet.", "You are not very quiet yourself."},
    {"Only when someone disturbs the pages.", nullptr},
    {"I will be careful.", nullptr},
    {"Careful is not enough in here.", "Then I will be quick."},
    {"Quick readers miss the details.", nullptr},
    {"Let us see what I miss.", nullptr},
    {nullptr, nullptr},
    {"The pages settle again.", "You may go. Mind the dust."},
    {"Thank you for the tour.", "Come back with a library card."},
    {nullptr, nullptr},
};

// As in kTalkARows, the rows form two blocks, each closed by a 3, 3 row that writes no line. The
// second block opens again with 0, 2 and has 3 in its third column on every row (rows 16 to 18
// here).
constexpr DialogueRow kTalkBRows[] = {
    {0, 2, 1, 2, 1}, {0, 1, 1, 0, 1}, {2, 4, 1, 0, 1}, {4, 1, 1, 2, 1}, {1, 4, 2, 2, 2},
    {4, 1, 2, 3, 1}, {1, 4, 1, 3, 1}, {4, 1, 1, 0, 1}, {1, 4, 0, 0, 1}, {4, 1, 0, 4, 1},
    {1, 4, 1, 4, 1}, {4, 1, 1, 2, 1}, {1, 4, 0, 2, 1}, {4, 1, 0, 1, 1}, {1, 4, 2, 1, 2},
    {3, 3, 2, 1, 0}, {0, 2, 3, 4, 2}, {2, 4, 3, 4, 2}, {3, 3, 3, 4, 0},
};
// Row i pairs with kTalkBRows row i: row 4 writes 2 and carries two strings, while row 15 writes 0
// and carries none.
const char* const kTalkBTexts[][2] = {
    {"These shelves go on forever.", nullptr},
    {"Every book here is out of order.", nullptr},
    {"Quiet, please. This is a library.", nullptr},
    {"Sorry. I was looking for the way out.", nullptr},
    {"There is no way out. Only the next shelf.", "That sounds tiring."},
    {"It is, for those who do not read.", nullptr},
    {"I read a little.", nullptr},
    {"Then you know how this story ends.", nullptr},
    {"Not yet. I skipped to the middle.", nullptr},
    {"The middle is where the trouble starts.", nullptr},
    {"So I noticed.", nullptr},
    {"Put that book back where you found it.", nullptr},
    {"I found it on the floor.", nullptr},
    {"Then it belongs to the floor now.", nullptr},
    {"Who keeps this place?", "I do. And I keep it quiet."},
    {nullptr, nullptr},
    {"You are not very quiet yourself.", "Only when someone disturbs the pages."},
    {"I will be careful.", "Careful is not enough in here."},
    {nullptr, nullptr},
};

// The longest of the three, at 26 rows; its first block closes at row 22 and its second at row 25.
constexpr DialogueRow kTalkCRows[] = {
    {0, 2, 1, 0, 1}, {0, 1, 1, 1, 2}, {2, 4, 1, 1, 1}, {4, 1, 1, 0, 1}, {1, 4, 0, 0, 1}, {4, 1, 0, 5, 2},
    {1, 4, 1, 5, 2}, {4, 1, 1, 0, 1}, {1, 4, 0, 0, 2}, {1, 4, 0, 0, 2}, {4, 1, 0, 3, 1}, {1, 4, 1, 3, 1},
    {4, 1, 1, 5, 1}, {1, 4, 2, 5, 2}, {4, 1, 2, 2, 1}, {1, 4, 0, 2, 2}, {4, 1, 0, 0, 1}, {1, 4, 0, 0, 1},
    {4, 1, 0, 5, 2}, {1, 4, 2, 5, 2}, {1, 4, 0, 5, 1}, {1, 4, 0, 5, 2}, {3, 3, 0, 5, 0}, {0, 2, 3, 1, 1},
    {2, 4, 3, 1, 1}, {3, 3, 3, 1, 0},
};
// Strings repeat across the three text tables, but each table is its own array. Editing a line
// here leaves the other conversations as they are, though the count in the matching row must still
// fit the edited strings.
const char* const kTalkCTexts[][2] = {
    {"Then I will be quick.", nullptr},
    {"Quick readers miss the details.", "Let us see what I miss."},
    {"The pages settle again.", nullptr},
    {"You may go. Mind the dust.", nullptr},
    {"Thank you for the tour.", nullptr},
    {"Come back with a library card.", "These shelves go on forever."},
    {"Every book here is out of order.", "Quiet, please. This is a library."},
    {"Sorry. I was looking for the way out.", nullptr},
    {"There is no way out. Only the next shelf.", "That sounds tiring."},
    {"It is, for those who do not read.", "I read a little."},
    {"Then you know how this story ends.", nullptr},
    {"Not yet. I skipped to the middle.", nullptr},
    {"The middle is where the trouble starts.", nullptr},
    {"So I noticed.", "Put that book back where you found it."},
    {"I found it on the floor.", nullptr},
    {"Then it belongs to the floor now.", "Who keeps this place?"},
    {"I do. And I keep it quiet.", nullptr},
    {"You are not very quiet yourself.", nullptr},
    {"Only when someone disturbs the pages.", "I will be careful."},
    {"Careful is not enough in here.", "Then I will be quick."},
    {"Quick readers miss the details.", nullptr},
    {"Let us see what I miss.", "The pages settle again."},
    {nullptr, nullptr},
    {"You may go. Mind the dust.", nullptr},
    {"Thank you for the tour.", nullptr},
    {nullptr, nullptr},
};

// Each entry is a row table, a text table and a row count. The counts 21, 19 and 26 are written by
// hand and must equal the lengths of the matching arrays.
const Conversation kConversations[3] = {
    {kTalkARows, kTalkATexts, 21},
    {kTalkBRows, kTalkBTexts, 19},
    {kTalkCRows, kTalkCTexts, 26},
};

// Slots 197 and 198 stay free; 199 carries the midboss model.
constexpr EnemyRun kRuns[] = {
    {2, 21, "Model/fairy/R.mv1", true, 0.1f, 3, 32, nullptr},
    {22, 61, "Model/fairy/W.mv1", true, 0.1f, 4, 64, nullptr},
    {62, 71, "Model/Other/book_b.mv1", true, 4.0f, 5, 64, nullptr},
    {72, 81, "Model/Other/book_g.mv1", true, 4.0f, 6, 32, nullptr},
    {82, 121, nullptr, false, 0.0f, 7, 64, "image/enemy/MC6.png"},
    {122, 196, "Model/Other/furball.mv1", true, 0.15f, 8, 32, nullptr, 0.5f},
};

// Shelves 0-23 in eight rows of three (the middle one 80 units ahead),
// floors 24-26 and spell domes 27-29.
constexpr auto kDecor = [] {
  // rows{} value-initialises every entry, so any index past 29 that the loops below do not reach
  // goes out at its defaults, because decorCount reports kStageModelCount.
  std::array<PlacedModel, kStageModelCount> rows{};
  // Shelf i sits in row i / 3 and column i % 3. Only shelf 0 names a file; every other shelf sets
  // cloneOf to 0.
  for (int i = 0; i < 24; ++i) {
    const float x = i % 3 == 0 ? 0.0f : (i % 3 == 1 ? 150.0f : -150.0f);
    // Each row lies 160 deeper than the last, and the two side shelves sit a further 80 back.
    // Shelf 3 lands at x 0, z 480, and shelf 4 (row 1, column 1) at x 150, z 640 - 160 - 80 = 400.
    // The last row ends at z -480 for the middle shelf and -560 for the sides.
    const float z = 640.0f - 160.0f * static_cast<float>(i / 3) - (i % 3 == 0 ? 0.0f : 80.0f);
    rows[i] = {.file = i == 0 ? "Dome/verdra/shelf.mv1" : nullptr,
               .cloneOf = i == 0 ? -1 : 0,
               .scale = {0.3f, 0.3f, 0.3f},
               .position = {x, -200.0f, z},
               .ops = "SP"};
  }
  // Floors 24-26 and domes 27-29 follow the same rule: the first of each trio names the file and
  // the other two clone it.
  for (int k = 24; k < 30; ++k) {
    const int first = k < 27 ? 24 : 27;
    // z steps back 826 per member, giving 826, 0 and -826 for both trios. Floors sit at y -240 and
    // domes at y 0.
    rows[k] = {.file = k == 24 ? "Dome/verdra/floor.mv1" : (k == 27 ? "Dome/verdra/SpellDome.mv1" : nullptr),
               .cloneOf = k == first ? -1 : first,
               .scale = {1.6f, 1.6f, 1.6f},
               .position = {0.0f, k < 27 ? -240.0f : 0.0f, 826.0f - 826.0f * static_cast<float>(k - first)},
               .ops = "SP"};
  }
  return rows;
}();

}  // namespace

// Each scroll holds a first and last decor index and two distances. For the shelves, 1280 is the
// depth of the eight rows (8 × 160) and 640 is the first row's z. For floors and domes, 2478 is
// three spacings of 826 and 1239 is half of that.
constexpr DecorScroll kDecorScrolls[] = {
    {0, 23, 640.0f, 1280.0f}, {27, 29, 1239.0f, 2478.0f}, {24, 26, 1239.0f, 2478.0f}};

// One drawing row: DrawStage4RoadLines in the second road section, for kAnySlot and kAnyFrame.
constexpr FigureRow kFigures[] = {{kSectionSecondRoad, kAnySlot, kAnyFrame, DrawStage4RoadLines}};

// A namespace-scope const object has internal linkage in C++ unless declared extern, so this
// declaration is what lets other files reach kStage4Content.
extern const StageContent kStage4Content;
// groupCount and decorCount are taken from the arrays, but runCount 6, decorScrollCount 3 and
// figureCount 1 are written out and must follow kRuns, kDecorScrolls and kFigures. bossSequence is
// null and the boss lists come through bossSequenceByPlayer, while the midboss has one table for
// all players.
const StageContent kStage4Content = {
    .order = kOrder,
    .mass = 44.0f,
    .bossModelFull = "Model/Verdra/md.pmd",
    .bossModelLow = "Model/Verdra/low/md.mv1",
    .alwaysLow = false,
    .groups = kGroups,
    .groupCount = static_cast<int>(std::size(kGroups)),
    .portrait = "image/verdra.png",
    .stageMusic = "Bgm/stage4.mp3",
    .bossMusic = "Bgm/boss4.mp3",
    .loopStartMs = 600,
    .bossMusicFirst = true,
    .names = kNames.data(),
    .nameCount = static_cast<int>(kNames.size()),
    .slots = kSlots.data(),
    .slotCount = static_cast<int>(kSlots.size()),
    .bossSequence = nullptr,
    .bossSequenceByPlayer = kBossSequences,
    .midbossSequence = &kMidbossSequences,
    .faceDirectory = "Verdra",
    .faceCount = 4,
    .stageCaption = "Road theme: Between the Shelves",
    .bossCaption = "Boss theme: Index of Forgotten Things",
    .title = "ＳＴＡＧＥ４",
    .logo = "image/stagelogo/stage4.png",
    .speakerTitle = "Keeper of the Silent Library",
    .speakerName = "Verdra Quillmoor",
    .conversations = kConversations,
    .runs = kRuns,
    .runCount = 6,
    .arena = nullptr,
    .decor = kDecor.data(),
    .decorCount = static_cast<int>(kDecor.size()),
    .decorExtra = nullptr,
    .normalBackground = {0, 0, 0},
    .spellBackground = {0, 0, 0},
    .spellTint = {1.0f, 1.0f, 1.0f, 1.0f},
    .setsColours = true,
    .setsFog = true,
    .setsClearColour = false,
    .fogColour = {0, 0, 0},
    .midbossModelFull = "Model/Imsel/md.pmd",
    .midbossModelLow = "Model/Imsel/low/md.mv1",
    .decorScrolls = kDecorScrolls,
    .decorScrollCount = 3,
    .figures = kFigures,
    .figureCount = 1,
};
