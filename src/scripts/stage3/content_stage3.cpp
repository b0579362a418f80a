// Stage 3's content (stage index 2): the boss Talvo, who fights both the
// midboss and the boss fight with one model, portrait and face set; his
// thirteen bullet groups, the fight tables, the mid-stage and boss
// conversations, the enemy pool, and the training hall with its mats, its
// sprite and its two rows of half-transparent walls.
#include <array>
#include <cstdint>

#include "core/game_state.h"
#include "platform/kit_math.h"
#include "scripts/stage3/stage3_attacks.h"
#include "scripts/stage_content.h"

namespace {

// These are short aliases for the group table. Every K or KI cell passes kKeepFloat or kKeepInt
// instead of a number, and groups 5, 7 and 12 use them in all three trailing fields.
constexpr float K = kKeepFloat;
constexpr int KI = kKeepInt;

constexpr LoaderStep kOrder[] = {LoaderStep::L1, LoaderStep::L2,  LoaderStep::L3, LoaderStep::L4,
                                 LoaderStep::L5, LoaderStep::L6,  LoaderStep::L7, LoaderStep::L8,
                                 LoaderStep::L9, LoaderStep::L10, LoaderStep::End};

// There is one row per bullet group, numbered 0 to 12 in array order, and groupCount = 13 below
// must match. The two .mv1 kunai rows, groups 6 and 10, are the only ones whose flag is true, and
// they share 8.0, 0.4 and 4.
constexpr GroupGraphic kGroups[] = {
    {0, "shot/leaf/R.png", false, 3.5f, K, 1},           {1, "shot/leaf/Y.png", false, 3.5f, K, 1},
    {2, "shot/leaf/B.png", false, 3.5f, K, 1},           {3, "shot/leaf/V.png", false, 3.5f, K, 1},
    {4, "shot/leaf/P.png", false, 3.5f, K, 1},           {5, "shot/normal/B.png", false, K, K, KI},
    {6, "shot/model/kunai_b.mv1", true, 8.0f, 0.4f, 4},  {7, "shot/normal/R.png", false, K, K, KI},
    {8, "shot/leaf/W.png", false, 3.5f, K, 1},           {9, "shot/leaf/M.png", false, 3.5f, K, 1},
    {10, "shot/model/kunai_r.mv1", true, 8.0f, 0.4f, 4}, {11, "shot/plaster/R.png", false, 3.0f, 1.0f, KI},
    {12, "shot/normal/W.png", false, K, K, KI},
};

// The attack names and attack-table rows, read from the stage's attack table.
constexpr const auto& kNames = kPhaseNameRows<kStage3Attacks>;
// Both are references to constant tables built from kStage3Attacks. Their data() and size() fill
// names, nameCount, slots and slotCount, so those counts follow the attack table with no edit
// here.
constexpr const auto& kSlots = kAttackSlotValues<kStage3Attacks>;

// Each boss list ends at 0 and keeps the sign of its entries; 3, 5 and 9 are negative in every
// list. Easy has six attacks, Normal adds 7 after 8, and Hard drops 8 but adds 4, 6 and 7.
constexpr std::int32_t kEasy[] = {1, 2, -3, -5, 8, -9, 0};
constexpr std::int32_t kNormal[] = {1, 2, -3, -5, 8, 7, -9, 0};
constexpr std::int32_t kHard[] = {1, 2, -3, 4, -5, 6, 7, -9, 0};
constexpr std::int32_t kMidEasy[] = {1, 2, 4, 0};
constexpr std::int32_t kMidHard[] = {1, 3, 4, 0};
// There are five entries, one per difficulty index from 0 to 4. Indices 2 to 4 share kHard; in the
// midboss table, 0 and 1 share kMidEasy and 2 to 4 share kMidHard.
constexpr SequenceByDifficulty kBossSequences = {{kEasy, kNormal, kHard, kHard, kHard}};
constexpr SequenceByDifficulty kMidbossSequences = {{kMidEasy, kMidEasy, kMidHard, kMidHard, kMidHard}};

// Right mode / left mode, boss face / player face, lines written. The lines
// are our own texts.
constexpr DialogueRow kMidARows[] = {
    {2, 0, 0, 4, 1},
    {3, 2, 0, 4, 1},
    {0, 3, 0, 4, 0},
};
// There is one pair of strings per row of kMidARows, in row order. The row's last field says how
// many of the pair are filled: rows with 1 set only the first, and the closing 0 row holds two
// nullptrs. Every conversation below pairs the same way.
const char* const kMidATexts[][2] = {
    {"Hold it right there.", nullptr},
    {"I have been waiting for a challenger.", nullptr},
    {nullptr, nullptr},
};

constexpr DialogueRow kMidBRows[] = {
    {2, 0, 0, 1, 1},
    {3, 2, 0, 1, 1},
    {0, 3, 0, 1, 0},
};
const char* const kMidBTexts[][2] = {
    {"I am only passing by.", nullptr},
    {"That is what they all say.", nullptr},
    {nullptr, nullptr},
};

constexpr DialogueRow kMidCRows[] = {
    {2, 0, 0, 1, 1},
    {3, 2, 0, 1, 1},
    {0, 3, 0, 1, 0},
};
const char* const kMidCTexts[][2] = {
    {"This hall is for training.", nullptr},
    {"Then train with me.", nullptr},
    {nullptr, nullptr},
};

constexpr DialogueRow kTalkARows[] = {
    {2, 0, 0, 0, 1}, {4, 2, 0, 0, 1}, {1, 4, 0, 0, 2}, {4, 1, 0, 2, 1}, {1, 4, 1, 2, 2}, {4, 1, 1, 1, 1},
    {1, 4, 1, 1, 1}, {4, 1, 1, 5, 1}, {1, 4, 2, 5, 2}, {1, 4, 2, 5, 1}, {4, 1, 2, 0, 1}, {1, 4, 0, 0, 2},
    {1, 4, 0, 0, 2}, {4, 1, 0, 1, 1}, {3, 3, 0, 1, 0}, {0, 2, 3, 3, 1}, {2, 4, 3, 3, 1}, {3, 3, 3, 3, 0},
};
// Rows at indices 14 and 17 write no lines and have both modes 3, which splits kTalkA into two
// runs. kTalkB and kTalkC close their first run the same way, at indices 11 and 13.
const char* const kTalkATexts[][2] = {
    {"The walls here have heard many duels.", nullptr},
    {"They will hear one more.", nullptr},
    {"Are you always this eager?", "Only when someone knocks at my door."},
    {"I did not knock.", nullptr},
    {"You walked in. That is enough.", "Show me your stance."},
    {"I do not have a stance.", nullptr},
    {"Then you will learn one.", nullptr},
    {"The floor is polished for a reason.", nullptr},
    {"So you can slip?", "So you can dance."},
    {"Enough talk.", nullptr},
    {"Agreed.", nullptr},
    {"You fight better than you talk.", "I will take that as praise."},
    {"Go on ahead, then.", "Come back when you want a rematch."},
    {"I will think about it.", nullptr},
    {nullptr, nullptr},
    {"Well fought.", nullptr},
    {"Not bad at all.", nullptr},
    {nullptr, nullptr},
};

constexpr DialogueRow kTalkBRows[] = {
    {2, 0, 0, 0, 1}, {4, 2, 0, 4, 1}, {1, 4, 2, 4, 2}, {4, 1, 2, 2, 1}, {1, 4, 1, 2, 2},
    {4, 1, 1, 0, 2}, {1, 4, 2, 0, 1}, {4, 1, 2, 5, 1}, {1, 4, 0, 5, 1}, {4, 1, 0, 1, 2},
    {1, 4, 1, 1, 1}, {3, 3, 1, 1, 0}, {0, 2, 3, 2, 2}, {2, 4, 3, 2, 1}, {3, 3, 3, 2, 0},
};
const char* const kTalkBTexts[][2] = {
    {"Hold it right there.", nullptr},
    {"I have been waiting for a challenger.", nullptr},
    {"I am only passing by.", "That is what they all say."},
    {"This hall is for training.", nullptr},
    {"Then train with me.", "The walls here have heard many duels."},
    {"They will hear one more.", "Are you always this eager?"},
    {"Only when someone knocks at my door.", nullptr},
    {"I did not knock.", nullptr},
    {"You walked in. That is enough.", nullptr},
    {"Show me your stance.", "I do not have a stance."},
    {"Then you will learn one.", nullptr},
    {nullptr, nullptr},
    {"The floor is polished for a reason.", "So you can slip?"},
    {"So you can dance.", nullptr},
    {nullptr, nullptr},
};

constexpr DialogueRow kTalkCRows[] = {
    {2, 0, 0, 0, 1}, {4, 2, 0, 3, 1}, {1, 4, 1, 3, 1}, {4, 1, 1, 0, 2}, {1, 4, 0, 0, 1}, {4, 1, 0, 3, 1},
    {1, 4, 2, 3, 1}, {4, 1, 2, 1, 1}, {1, 4, 0, 1, 1}, {4, 1, 0, 2, 1}, {1, 4, 0, 2, 1}, {4, 1, 0, 5, 1},
    {1, 4, 1, 5, 1}, {3, 3, 1, 5, 0}, {0, 2, 3, 3, 2}, {2, 4, 3, 3, 1}, {3, 3, 3, 3, 0},
};
const char* const kTalkCTexts[][2] = {
    {"Enough talk.", nullptr},
    {"Agreed.", nullptr},
    {"You fight better than you talk.", nullptr},
    {"I will take that as praise.", "Go on ahead, then."},
    {"Come back when you want a rematch.", nullptr},
    {"I will think about it.", nullptr},
    {"Well fought.", nullptr},
    {"Not bad at all.", nullptr},
    {"Hold it right there.", nullptr},
    {"I have been waiting for a challenger.", nullptr},
    {"I am only passing by.", nullptr},
    {"That is what they all say.", nullptr},
    {"This hall is for training.", nullptr},
    {nullptr, nullptr},
    {"Then train with me.", "The walls here have heard many duels."},
    {"They will hear one more.", nullptr},
    {nullptr, nullptr},
};

const Conversation kMidConversations[3] = {
    {kMidARows, kMidATexts, 3},
    {kMidBRows, kMidBTexts, 3},
    {kMidCRows, kMidCTexts, 3},
};
// The counts 18, 15 and 17 equal the rows of kTalkARows, kTalkBRows and kTalkCRows and the pairs
// in their text arrays. Adding a line means adding a row, a text pair and one to the count
// together.
const Conversation kConversations[3] = {
    {kTalkARows, kTalkATexts, 18},
    {kTalkBRows, kTalkBTexts, 15},
    {kTalkCRows, kTalkCTexts, 17},
};

// The ranges 2-29, 30-77, 78-105 and 106-199 follow one another with no gap or overlap, and
// runCount = 4 below must match. The furball row alone uses 0.15 instead of 0.1 and passes a ninth
// value, 0.5.
constexpr EnemyRun kRuns[] = {
    {2, 29, "Model/fairy/B.mv1", true, 0.1f, 3, 32, nullptr},
    {30, 77, "Model/fairy/R.mv1", true, 0.1f, 4, 32, nullptr},
    {78, 105, "Model/fairy/W.mv1", true, 0.1f, 5, 32, nullptr},
    {106, 199, "Model/Other/furball.mv1", true, 0.15f, 6, 32, nullptr, 0.5f},
};

// The arena is loaded first and set in place after the decor: mats 0-2, the
// sprite image in entry 4 (entry 3 stays unwritten), and the walls 5-29 in
// facing pairs every 300 units, entry 29 alone at the far end.
constexpr auto kDecor = [] {
  // The 31 rows are one arena load, three mats, one image, kStageModelCount − 5 walls and one
  // closing arena row. The array is exactly full only when kStageModelCount is 30, so any other
  // count needs a new size here.
  std::array<PlacedModel, 31> rows{};
  int n = 0;
  rows[n++] = {.file = "Dome/talvo/dome.mv1", .cloneOf = -1, .ops = "", .slot = kArenaSlot};
  // Only mat 0 names a file; mats 1 and 2 clone entry 0. Their z values are 2000, 0 and −2000, so
  // the three mats sit 2000 apart at y = −150.
  for (int i = 0; i < 3; ++i) {
    rows[n++] = {.file = i == 0 ? "Dome/talvo/mat.mv1" : nullptr,
                 .cloneOf = i == 0 ? -1 : 0,
                 .scale = {2.0f, 2.0f, 2.0f},
                 .position = {0.0f, -150.0f, 2000.0f - 2000.0f * static_cast<float>(i)},
                 .ops = "PS",
                 .slot = i};
  }
  rows[n++] = {.file = "Dome/talvo/object.png", .cloneOf = -1, .ops = "", .slot = 4, .source = DecorSource::Image};
  // Only wall 5 names a file, and the rest clone it. Odd k sits at x = −150 and even k at +150,
  // and (k − 5) / 2 pairs them. For example, k = 8 gives x = 150 and z = 300 × 1 − 1800 = −1500,
  // beside k = 7. Wall 29 stands alone at z = 300 × 12 − 1800 = 1800.
  for (int k = 5; k < kStageModelCount; ++k) {
    rows[n++] = {
        .file = k == 5 ? "Dome/talvo/wall.mv1" : nullptr,
        .cloneOf = k == 5 ? -1 : 5,
        .scale = {0.25f, 0.25f, 0.25f},
        .position = {k % 2 == 1 ? -150.0f : 150.0f, -145.0f, 300.0f * static_cast<float>((k - 5) / 2) - 1800.0f},
        .ops = "PSO",
        .slot = k,
        .opacity = 0.6f};
  }
  // This row has no file and uses DecorSource::Keep. It works on the arena loaded into kArenaSlot
  // by the first row: it scales it by 6, turns it by kPi about y and moves it to y = −600.
  rows[n++] = {.file = nullptr,
               .cloneOf = -1,
               .scale = {6.0f, 6.0f, 6.0f},
               .position = {0.0f, -600.0f, 0.0f},
               .rotation = {0.0f, kPi, 0.0f},
               .ops = "SRP",
               .slot = kArenaSlot,
               .source = DecorSource::Keep};
  return rows;
}();

}  // namespace

// The first row covers mats 0-2 and the second covers walls 5-29. Their 6000 equals three times
// the mats' 2000 spacing, and their 3600 equals the walls' z range from −1800 to 1800.
constexpr DecorScroll kDecorScrolls[] = {{0, 2, 1500.0f, 6000.0f}, {5, 29, 1800.0f, 3600.0f}};

// A const object at namespace scope has internal linkage in C++. Declaring it extern first gives
// kStage3Content external linkage, so other files can refer to it.
extern const StageContent kStage3Content;
// groupCount, runCount and decorScrollCount are written as literals and must track kGroups (13),
// kRuns (4) and kDecorScrolls (2). nameCount, slotCount and decorCount come from size().
const StageContent kStage3Content = {
    .order = kOrder,
    .mass = 51.0f,
    .bossModelFull = "Model/Talvo/md.pmd",
    .bossModelLow = "Model/Talvo/low/md.mv1",
    .alwaysLow = false,
    .groups = kGroups,
    .groupCount = 13,
    .portrait = "image/talvo.png",
    .stageMusic = "Bgm/stage3.mp3",
    .bossMusic = "Bgm/boss3.mp3",
    .loopStartMs = 1400,
    .bossMusicFirst = false,
    .names = kNames.data(),
    .nameCount = static_cast<int>(kNames.size()),
    .slots = kSlots.data(),
    .slotCount = static_cast<int>(kSlots.size()),
    .bossSequence = &kBossSequences,
    .bossSequenceByPlayer = nullptr,
    .midbossSequence = &kMidbossSequences,
    .faceDirectory = "Talvo",
    .faceCount = 4,
    .stageCaption = "Road theme: Corridor of Lanterns",
    .bossCaption = "Boss theme: The Open Hall",
    .title = "ＳＴＡＧＥ３",
    .logo = "image/stagelogo/stage3.png",
    .speakerTitle = "Master of the Training Hall",
    .speakerName = "Talvo the Steady",
    .conversations = kConversations,
    .midbossConversations = kMidConversations,
    .runs = kRuns,
    .runCount = 4,
    .arena = nullptr,
    .decor = kDecor.data(),
    .decorCount = static_cast<int>(kDecor.size()),
    .decorExtra = nullptr,
    .normalBackground = {254, 182, 123},
    .spellBackground = {101, 18, 98},
    .spellTint = {0.4f, 0.1f, 0.8f, 1.0f},
    .setsColours = true,
    .setsFog = false,
    .setsClearColour = false,
    .fogColour = {0, 0, 0},
    .decorScrolls = kDecorScrolls,
    .decorScrollCount = 2,
};
