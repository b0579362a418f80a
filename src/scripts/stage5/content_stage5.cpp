// Stage 5's content (stage index 4): the boss Norwen, who fights both the
// midboss and the boss fight with one model, portrait and face set; her
// knife-heavy bullet groups, the fight tables, the mid-stage talk (the same
// for every player) and the boss conversations, the enemy pool with its
// sprite familiars, and the clock corridor (no arena model).
#include <cstdint>
#include <iterator>

#include "core/game_state.h"
#include "platform/kit_math.h"
#include "scripts/stage5/stage5_attacks.h"
#include "scripts/stage_content.h"

namespace {

// K and KI stand for kKeepFloat and kKeepInt so the rows of kGroups stay short; they fill the
// float and int columns of the rows that do not spell out a number.
constexpr float K = kKeepFloat;
constexpr int KI = kKeepInt;

// The steps are listed in array order and closed by End; L10 comes before L9 here, so anything
// walking the array meets them in that order rather than numerically.
constexpr LoaderStep kOrder[] = {LoaderStep::L1,  LoaderStep::L2, LoaderStep::L3, LoaderStep::L4,
                                 LoaderStep::L5,  LoaderStep::L6, LoaderStep::L7, LoaderStep::L8,
                                 LoaderStep::L10, LoaderStep::L9, LoaderStep::End};

// Groups 1 and 5 load the same model, each into a handle of its own.
constexpr GroupGraphic kGroups[] = {
    {0, "shot/model/knife_b.mv1", true, 25.0f, 0.125f, 4},
    {1, "shot/model/knife_g.mv1", true, 25.0f, 0.125f, 4},
    {2, "shot/model/knife_r.mv1", true, 25.0f, 0.125f, 4},
    {3, "shot/leaf/B.png", false, 3.5f, K, 1},
    {4, "shot/leaf/M.png", false, 3.5f, K, 1},
    {5, "shot/model/knife_g.mv1", true, 25.0f, 0.125f, 4},
    {7, "shot/large/R.png", false, 16.0f, 2.0f, KI},
    {8, "shot/other/fire.png", false, 12.0f, 1.5f, KI},
    {9, "shot/model/kunai_b.mv1", true, 8.0f, 0.4f, 4},
    {10, "shot/model/kunai_r.mv1", true, 8.0f, 0.4f, 4},
    {11, "shot/normal/B.png", false, K, K, KI},
    {12, "shot/normal/R.png", false, K, K, KI},
    {13, "shot/normal/M.png", false, K, K, KI},
    {14, "shot/plaster/B.png", false, 3.0f, 1.0f, KI},
};

// The attack names and attack-table rows, read from the stage's attack table.
constexpr const auto& kNames = kPhaseNameRows<kStage5Attacks>;
// Both aliases are read from kStage5Attacks, and kStage5Content takes its name and slot counts
// from their .size(), so they follow the attack table with no count to edit here.
constexpr const auto& kSlots = kAttackSlotValues<kStage5Attacks>;

// The after-defeat slot's time limit is 99999.
constexpr std::int32_t kEasy[] = {1, 4, -2, 6, -3, 8, -10, 0};
// Same layout as kEasy with each positive entry one higher (4, 6 and 8 become 5, 7 and 9); the
// negative entries and the closing 0 are the same in both.
constexpr std::int32_t kHard[] = {1, 5, -2, 7, -3, 9, -10, 0};
// The midboss pair differs the same way: its middle entry is 2 in kMidEasy and 3 in kMidHard, and
// both close with 0.
constexpr std::int32_t kMidEasy[] = {1, 2, 0};
constexpr std::int32_t kMidHard[] = {1, 3, 0};
// Five entries, one per difficulty index: indices 0 and 1 take kEasy and indices 2 to 4 take
// kHard, so any level above 1 reads kHard's values.
constexpr SequenceByDifficulty kBossSequences = {{kEasy, kEasy, kHard, kHard, kHard}};
// Split the same way as kBossSequences: indices 0 and 1 take kMidEasy and indices 2 to 4 take
// kMidHard.
constexpr SequenceByDifficulty kMidbossSequences = {{kMidEasy, kMidEasy, kMidHard, kMidHard, kMidHard}};

// Right mode / left mode, boss face / player face, lines written. The lines
// are our own texts.
constexpr DialogueRow kTalkARows[] = {
    {2, 0, 1, 3, 1}, {4, 2, 1, 1, 2}, {1, 4, 0, 1, 2}, {4, 1, 0, 1, 2}, {1, 4, 1, 1, 1}, {1, 4, 1, 1, 2},
    {4, 1, 1, 0, 1}, {1, 4, 0, 0, 1}, {4, 1, 0, 5, 1}, {4, 1, 0, 5, 2}, {4, 1, 0, 4, 2}, {1, 4, 1, 4, 2},
    {4, 1, 1, 5, 2}, {1, 4, 1, 5, 1}, {4, 1, 1, 4, 1}, {1, 4, 0, 4, 2}, {4, 1, 0, 3, 2}, {1, 4, 1, 3, 1},
    {1, 4, 0, 3, 2}, {1, 4, 2, 3, 2}, {3, 3, 2, 3, 0}, {0, 2, 3, 2, 1}, {2, 4, 3, 2, 2}, {3, 3, 3, 2, 0},
};
// Row i here goes with row i of kTalkARows, and that row's last field matches how many of the two
// entries are set: 1 leaves the second entry nullptr, 2 fills both, and 0 pairs with {nullptr,
// nullptr}. Both arrays must stay at 24 rows, the count kConversations passes.
const char* const kTalkATexts[][2] = {
    {"You are right on time.", nullptr},
    {"Time is the one thing I keep.", "Who are you talking to?"},
    {"To you. Who else walks this corridor?", "The clocks here all disagree."},
    {"They agree with me. That is enough.", "Then tell them to let me through."},
    {"They only tell the hour.", nullptr},
    {"What hour is it?", "Too late to turn back."},
    {"I had no plans to turn back.", nullptr},
    {"Good. I dislike wasted minutes.", nullptr},
    {"This hall is longer than it looks.", nullptr},
    {"Every step costs a second.", "Then I will take long steps."},
    {"You are an odd guest.", "I have been called worse."},
    {"Stand still and let the hands move.", "I prefer to keep moving."},
    {"Then keep up with me.", "The knives are only for show, I hope."},
    {"They are for keeping time.", nullptr},
    {"That is a strange way to keep time.", nullptr},
    {"It works in this house.", "The clock has stopped."},
    {"You may pass, for now.", "I will be on my way, then."},
    {"Mind the hour on your way out.", nullptr},
    {"Thank you for your time.", "It was never mine to give."},
    {"You are right on time.", "Time is the one thing I keep."},
    {nullptr, nullptr},
    {"Who are you talking to?", nullptr},
    {"To you. Who else walks this corridor?", "The clocks here all disagree."},
    {nullptr, nullptr},
};

// Same five fields as kTalkARows, with 24 rows; row 20 and row 23 write no lines (their last field
// is 0).
constexpr DialogueRow kTalkBRows[] = {
    {2, 0, 1, 4, 1}, {4, 2, 1, 3, 1}, {4, 1, 1, 2, 2}, {1, 4, 0, 2, 2}, {4, 1, 0, 4, 1}, {1, 4, 1, 4, 1},
    {1, 4, 0, 4, 2}, {4, 1, 0, 0, 1}, {1, 4, 1, 0, 2}, {4, 1, 1, 5, 1}, {1, 4, 0, 5, 2}, {4, 1, 0, 4, 1},
    {1, 4, 1, 4, 2}, {4, 1, 1, 3, 1}, {1, 4, 2, 3, 2}, {1, 4, 1, 3, 2}, {4, 1, 1, 4, 2}, {1, 4, 2, 4, 2},
    {4, 1, 2, 3, 2}, {1, 4, 2, 3, 2}, {3, 3, 2, 3, 0}, {0, 2, 3, 2, 2}, {2, 4, 3, 2, 1}, {3, 3, 3, 2, 0},
};
// Filled by kTalkBRows' last field row by row; for example, row 20 (0) is {nullptr, nullptr} and
// row 22 (1) has its second entry nullptr.
const char* const kTalkBTexts[][2] = {
    {"They agree with me. That is enough.", nullptr},
    {"Then tell them to let me through.", nullptr},
    {"They only tell the hour.", "What hour is it?"},
    {"Too late to turn back.", "I had no plans to turn back."},
    {"Good. I dislike wasted minutes.", nullptr},
    {"This hall is longer than it looks.", nullptr},
    {"Every step costs a second.", "Then I will take long steps."},
    {"You are an odd guest.", nullptr},
    {"I have been called worse.", "Stand still and let the hands move."},
    {"I prefer to keep moving.", nullptr},
    {"Then keep up with me.", "The knives are only for show, I hope."},
    {"They are for keeping time.", nullptr},
    {"That is a strange way to keep time.", "It works in this house."},
    {"The clock has stopped.", nullptr},
    {"You may pass, for now.", "I will be on my way, then."},
    {"Mind the hour on your way out.", "Thank you for your time."},
    {"It was never mine to give.", "You are right on time."},
    {"Time is the one thing I keep.", "Who are you talking to?"},
    {"To you. Who else walks this corridor?", "The clocks here all disagree."},
    {"They agree with me. That is enough.", "Then tell them to let me through."},
    {nullptr, nullptr},
    {"They only tell the hour.", "What hour is it?"},
    {"Too late to turn back.", nullptr},
    {nullptr, nullptr},
};

// The longest talk at 32 rows; rows 28 and 31 write no lines.
constexpr DialogueRow kTalkCRows[] = {
    {2, 0, 1, 4, 1}, {4, 2, 1, 0, 1}, {1, 4, 0, 0, 2}, {4, 1, 0, 2, 1}, {4, 1, 0, 3, 1}, {1, 4, 0, 3, 1},
    {4, 1, 0, 0, 1}, {1, 4, 2, 0, 2}, {4, 1, 2, 3, 1}, {1, 4, 0, 3, 1}, {1, 4, 1, 3, 2}, {4, 1, 1, 5, 1},
    {1, 4, 2, 5, 2}, {4, 1, 2, 3, 1}, {4, 1, 2, 3, 1}, {1, 4, 1, 3, 2}, {4, 1, 1, 1, 1}, {1, 4, 3, 1, 2},
    {4, 1, 3, 3, 2}, {1, 4, 1, 3, 1}, {1, 4, 0, 3, 1}, {1, 4, 0, 3, 1}, {1, 4, 0, 3, 1}, {4, 1, 0, 5, 2},
    {1, 4, 2, 5, 2}, {4, 1, 2, 0, 2}, {1, 4, 0, 0, 2}, {4, 1, 0, 5, 1}, {3, 3, 0, 5, 0}, {0, 2, 3, 2, 1},
    {2, 4, 3, 2, 2}, {3, 3, 3, 2, 0},
};
// 32 rows like kTalkCRows, set by the same rule, so row 28 and row 31 are {nullptr, nullptr}.
const char* const kTalkCTexts[][2] = {
    {"I had no plans to turn back.", nullptr},
    {"Good. I dislike wasted minutes.", nullptr},
    {"This hall is longer than it looks.", "Every step costs a second."},
    {"Then I will take long steps.", nullptr},
    {"You are an odd guest.", nullptr},
    {"I have been called worse.", nullptr},
    {"Stand still and let the hands move.", nullptr},
    {"I prefer to keep moving.", "Then keep up with me."},
    {"The knives are only for show, I hope.", nullptr},
    {"They are for keeping time.", nullptr},
    {"That is a strange way to keep time.", "It works in this house."},
    {"The clock has stopped.", nullptr},
    {"You may pass, for now.", "I will be on my way, then."},
    {"Mind the hour on your way out.", nullptr},
    {"Thank you for your time.", nullptr},
    {"It was never mine to give.", "You are right on time."},
    {"Time is the one thing I keep.", nullptr},
    {"Who are you talking to?", "To you. Who else walks this corridor?"},
    {"The clocks here all disagree.", "They agree with me. That is enough."},
    {"Then tell them to let me through.", nullptr},
    {"They only tell the hour.", nullptr},
    {"What hour is it?", nullptr},
    {"Too late to turn back.", nullptr},
    {"I had no plans to turn back.", "Good. I dislike wasted minutes."},
    {"This hall is longer than it looks.", "Every step costs a second."},
    {"Then I will take long steps.", "You are an odd guest."},
    {"I have been called worse.", "Stand still and let the hands move."},
    {"I prefer to keep moving.", nullptr},
    {nullptr, nullptr},
    {"Then keep up with me.", nullptr},
    {"The knives are only for show, I hope.", "They are for keeping time."},
    {nullptr, nullptr},
};

// Three rows: two that write one line each and a last one that writes none.
constexpr DialogueRow kMidRows[] = {
    {2, 0, 0, 4, 1},
    {1, 0, 1, 4, 1},
    {3, 0, 1, 4, 0},
};
// Matches kMidRows one to one; its closing row, which writes 0 lines, is {nullptr, nullptr}.
const char* const kMidTexts[][2] = {
    {"Someone is in the corridor.", nullptr},
    {"Then let us greet them properly.", nullptr},
    {nullptr, nullptr},
};

// The mid-stage talk is the boss's alone, the same for every player.
const Conversation kMidConversations[3] = {
    {kMidRows, kMidTexts, 3},
    {kMidRows, kMidTexts, 3},
    {kMidRows, kMidTexts, 3},
};
// Each entry pairs a rows table with its texts and a hand-written row count; 24, 24 and 32 must
// stay equal to those arrays' lengths, since nothing here computes them.
const Conversation kConversations[3] = {
    {kTalkARows, kTalkATexts, 24},
    {kTalkBRows, kTalkBTexts, 24},
    {kTalkCRows, kTalkCTexts, 32},
};

// Slots 94 to 199 stay free.
constexpr EnemyRun kRuns[] = {
    {2, 41, "Model/fairy/R.mv1", true, 0.1f, 3, 32, nullptr},
    {42, 81, "Model/fairy/W.mv1", true, 0.1f, 4, 32, nullptr},
    {82, 93, nullptr, false, 0.0f, 5, 64, "image/enemy/MC6.png"},
};

// Corridor pieces 0-2 and the clock image in entry 3.
constexpr PlacedModel kDecor[] = {
    {"Dome/norwen/corridor.mv1", -1, {0.7f, 0.7f, 0.7f}, {0.0f, 0.0f, 826.0f}, {0.0f, kPi, 0.0f}, "SPR"},
    {nullptr, 0, {0.7f, 0.7f, 0.7f}, {0.0f, 0.0f, 0.0f}, {0.0f, kPi, 0.0f}, "SPR"},
    {nullptr, 0, {0.7f, 0.7f, 0.7f}, {0.0f, 0.0f, -826.0f}, {0.0f, kPi, 0.0f}, "SPR"},
    {"Dome/norwen/Clock.png", -1, {}, {}, {}, "", kRowSlot, DecorSource::Image},
};

}  // namespace

// Its 0 and 2 line up with kDecor's corridor pieces 0 to 2; 2478 is three times the 826 between
// pieces (z 826, 0, -826), and 1239 is half of 2478.
constexpr DecorScroll kDecorScrolls[] = {{0, 2, 1239.0f, 2478.0f}};

// The extern declaration gives the const object external linkage; a namespace-scope const would
// otherwise be internal to this file.
extern const StageContent kStage5Content;
// groupCount comes from std::size(kGroups) (14 rows, ids 0 to 14 with no 6), and nameCount and
// slotCount come from the attack table. runCount 3, decorCount 4 and decorScrollCount 1 are
// written by hand and must track kRuns, kDecor and kDecorScrolls. kRuns fills Actor slots 2-41,
// 42-81 and 82-93 back to back. There is no per-player boss sequence (nullptr), arena is nullptr,
// and the normal and spell backgrounds share one colour.
const StageContent kStage5Content = {
    .order = kOrder,
    .mass = 47.0f,
    .bossModelFull = "Model/Norwen/md.pmd",
    .bossModelLow = "Model/Norwen/low/md.mv1",
    .alwaysLow = false,
    .groups = kGroups,
    .groupCount = static_cast<int>(std::size(kGroups)),
    .portrait = "image/norwen.png",
    .stageMusic = "Bgm/stage5.mp3",
    .bossMusic = "Bgm/boss5.mp3",
    .loopStartMs = 600,
    .bossMusicFirst = false,
    .names = kNames.data(),
    .nameCount = static_cast<int>(kNames.size()),
    .slots = kSlots.data(),
    .slotCount = static_cast<int>(kSlots.size()),
    .bossSequence = &kBossSequences,
    .bossSequenceByPlayer = nullptr,
    .midbossSequence = &kMidbossSequences,
    .faceDirectory = "Norwen",
    .faceCount = 4,
    .stageCaption = "Road theme: The Long Corridor",
    .bossCaption = "Boss theme: Every Second Counts",
    .title = "ＳＴＡＧＥ５",
    .logo = "image/stagelogo/stage5.png",
    .speakerTitle = "Steward of the Clock House",
    .speakerName = "Norwen Ashdale",
    .conversations = kConversations,
    .midbossConversations = kMidConversations,
    .runs = kRuns,
    .runCount = 3,
    .arena = nullptr,
    .decor = kDecor,
    .decorCount = 4,
    .decorExtra = nullptr,
    .normalBackground = {72, 49, 47},
    .spellBackground = {72, 49, 47},
    .spellTint = {1.0f, 1.0f, 1.0f, 1.0f},
    .setsColours = true,
    .setsFog = false,
    .setsClearColour = false,
    .fogColour = {0, 0, 0},
    .decorScrolls = kDecorScrolls,
    .decorScrollCount = 1,
};
