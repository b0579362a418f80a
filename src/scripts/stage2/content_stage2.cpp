// Stage 2's content (stage index 1): the boss Glacin and the midboss Pellu,
// the boss's eleven bullet groups (group 3 drawn with five images), the fight
// tables, the three conversations, the enemy pool with its randomly
// proportioned ice, and the frozen lake arena.
#include <cstdint>

#include "core/game_state.h"
#include "scripts/stage2/stage2_attacks.h"
#include "scripts/stage_content.h"

namespace {

// Shorthands that keep the group rows short; a field given K or KI takes kKeepFloat or kKeepInt.
constexpr float K = kKeepFloat;
constexpr int KI = kKeepInt;

// Loader steps run in the listed order, which puts L11 before L10; End closes the list.
constexpr LoaderStep kOrder[] = {LoaderStep::L1, LoaderStep::L2,  LoaderStep::L3,  LoaderStep::L4,
                                 LoaderStep::L5, LoaderStep::L6,  LoaderStep::L7,  LoaderStep::L8,
                                 LoaderStep::L9, LoaderStep::L11, LoaderStep::L10, LoaderStep::End};

// Group 3's bullets change colour with their index until they turn white.
constexpr const char* kGroup3More[] = {"shot/normal/Y.png", "shot/normal/R.png", "shot/normal/M.png",
                                       "shot/normal/W.png"};

constexpr GroupGraphic kGroups[] = {
    {0, "shot/normal/B.png", false, K, K, KI},
    {1, "shot/leaf/W.png", false, 3.5f, K, 1},
    {2, "shot/model/laser.mv1", true, 25.0f, 0.2f, 4},
    {3, "shot/normal/B.png", false, K, K, KI, kAllPlayers, DifficultyBand::Any, kGroup3More, 4},
    {4, "shot/plaster/W.png", false, 3.0f, 1.0f, KI},
    {5, "shot/plaster/Y.png", false, 3.0f, 1.0f, KI},
    {6, "shot/normal/R.png", false, K, K, KI},
    {7, "shot/leaf/B.png", false, 3.5f, K, 1},
    {8, "shot/model/kunai_g.mv1", true, 8.0f, 0.4f, 4},
    {9, "shot/model/kunai_r.mv1", true, 8.0f, 0.4f, 4},
    {10, "shot/leaf/R.png", false, 3.5f, K, 1},
};

// The attack names and attack-table rows, read from the stage's attack table.
constexpr const auto& kNames = kPhaseNameRows<kStage2Attacks>;
// Names and slots come from the same table and their counts from size(), so both stay in step with
// kStage2Attacks.
constexpr const auto& kSlots = kAttackSlotValues<kStage2Attacks>;

// Each sequence ends with 0. Easy and Normal differ only by the 5 that Normal adds before -7.
constexpr std::int32_t kEasy[] = {1, 6, -3, 4, -7, 0};
constexpr std::int32_t kNormal[] = {1, 6, -3, 4, 5, -7, 0};
// Hard uses 2 where Easy and Normal use 6.
constexpr std::int32_t kHard[] = {1, 2, -3, 4, 5, -7, 0};
constexpr std::int32_t kOneAttack[] = {1, 0};
// Five entries, one per difficulty; the last three all point at kHard.
constexpr SequenceByDifficulty kBossSequences = {{kEasy, kNormal, kHard, kHard, kHard}};
// The midboss has the same single attack at every difficulty.
constexpr SequenceByDifficulty kMidbossSequences = {{kOneAttack, kOneAttack, kOneAttack, kOneAttack, kOneAttack}};

// Right mode / left mode, boss face / player face, lines written. The lines
// are our own texts.
constexpr DialogueRow kTalkARows[] = {
    {0, 2, 0, 1, 1}, {0, 1, 0, 0, 1}, {0, 1, 0, 1, 1}, {2, 1, 0, 1, 1}, {4, 1, 0, 3, 2},
    {1, 4, 1, 3, 2}, {4, 1, 1, 2, 2}, {1, 4, 1, 2, 1}, {1, 4, 1, 2, 2}, {3, 3, 1, 2, 0},
    {0, 2, 0, 1, 1}, {0, 1, 0, 1, 1}, {0, 3, 0, 1, 0},
};
// Row i of the texts belongs to row i of kTalkARows, whose last field counts the strings set: 2
// uses both, 1 only the first, 0 leaves both null.
const char* const kTalkATexts[][2] = {
    {"The lake has frozen over early this year.", nullptr},
    {"Mind your step on the ice.", nullptr},
    {"Who goes there?", nullptr},
    {"Just passing through.", nullptr},
    {"Nobody just passes through here.", "The cold does not bother me."},
    {"It bothers me a little.", "Then turn back while you can."},
    {"I came too far for that.", "The mist is thick today."},
    {"I can hardly see the shore.", nullptr},
    {"Good. Then you cannot see me either.", "I can hear you well enough."},
    {nullptr, nullptr},
    {"The frost answers to me here.", nullptr},
    {"Then ask it to let me pass.", nullptr},
    {nullptr, nullptr},
};

// Fourteen rows; the count given to kConversations must match.
constexpr DialogueRow kTalkBRows[] = {
    {0, 2, 0, 0, 2}, {0, 1, 0, 3, 1}, {0, 1, 0, 3, 1}, {0, 1, 0, 0, 2}, {2, 4, 0, 0, 1},
    {4, 1, 0, 2, 1}, {1, 4, 1, 2, 1}, {4, 1, 1, 2, 1}, {1, 4, 1, 2, 1}, {4, 1, 1, 2, 1},
    {3, 3, 1, 2, 0}, {0, 2, 0, 1, 1}, {0, 1, 0, 2, 2}, {0, 3, 0, 2, 0},
};
// Same pairing with kTalkBRows: row 4, {2, 4, 0, 0, 1}, writes one line, so its second string is
// null.
const char* const kTalkBTexts[][2] = {
    {"It does not listen to strangers.", "Let us settle this quickly."},
    {"As you wish.", nullptr},
    {"That was colder than I expected.", nullptr},
    {"The ice is thinning again.", "Spring will come after all."},
    {"Take care on the far bank.", nullptr},
    {"The lake has frozen over early this year.", nullptr},
    {"Mind your step on the ice.", nullptr},
    {"Who goes there?", nullptr},
    {"Just passing through.", nullptr},
    {"Nobody just passes through here.", nullptr},
    {nullptr, nullptr},
    {"The cold does not bother me.", nullptr},
    {"It bothers me a little.", "Then turn back while you can."},
    {nullptr, nullptr},
};

// Fifteen rows, matched by the 15 in kConversations.
constexpr DialogueRow kTalkCRows[] = {
    {0, 2, 0, 0, 1}, {0, 1, 0, 0, 2}, {0, 1, 0, 1, 2}, {2, 4, 0, 1, 1}, {4, 1, 0, 3, 1},
    {1, 4, 0, 3, 1}, {4, 1, 0, 0, 2}, {1, 4, 1, 0, 1}, {4, 1, 1, 5, 2}, {1, 4, 0, 5, 1},
    {1, 4, 0, 5, 2}, {3, 3, 0, 5, 0}, {0, 2, 0, 3, 1}, {0, 1, 0, 1, 1}, {0, 3, 0, 1, 0},
};
// Row 10 is written by {1, 4, 0, 5, 2}, so both of its strings are used.
const char* const kTalkCTexts[][2] = {
    {"I came too far for that.", nullptr},
    {"The mist is thick today.", "I can hardly see the shore."},
    {"Good. Then you cannot see me either.", "I can hear you well enough."},
    {"The frost answers to me here.", nullptr},
    {"Then ask it to let me pass.", nullptr},
    {"It does not listen to strangers.", nullptr},
    {"Let us settle this quickly.", "As you wish."},
    {"That was colder than I expected.", nullptr},
    {"The ice is thinning again.", "Spring will come after all."},
    {"Take care on the far bank.", nullptr},
    {"The lake has frozen over early this year.", "Mind your step on the ice."},
    {nullptr, nullptr},
    {"Who goes there?", nullptr},
    {"Just passing through.", nullptr},
    {nullptr, nullptr},
};

// Each count is its conversation's row count, 13, 14 and 15, written by hand rather than taken
// from the arrays.
const Conversation kConversations[3] = {
    {kTalkARows, kTalkATexts, 13},
    {kTalkBRows, kTalkBTexts, 14},
    {kTalkCRows, kTalkCTexts, 15},
};

// The first two fields of the runs cover 2 .. 177 back to back with no gap; only the furball and
// ice rows pass the extra 0.5, and only ice asks for EnemyScale::RandomPerAxis. runCount 5 in
// kStage2Content counts these rows.
constexpr EnemyRun kRuns[] = {
    {2, 35, "Model/fairy/B.mv1", true, 0.1f, 3, 32, nullptr},
    {36, 57, "Model/fairy/R.mv1", true, 0.1f, 4, 32, nullptr},
    {58, 117, "Model/Other/furball.mv1", true, 0.15f, 5, 32, nullptr, 0.5f},
    {118, 152, "Model/Other/raven.mv1", true, 0.1f, 6, 32, nullptr},
    {153, 177, "Model/Other/ice.mv1", true, 0.0f, 7, 32, nullptr, 0.5f, EnemyScale::RandomPerAxis},
};

// The arena dome, scaled by 50 on each axis.
constexpr PlacedModel kArena = {"Dome/glacin/dome.mv1", -1, {50.0f, 50.0f, 50.0f}, {}, {}, "S"};
// Three lake pieces 2000 apart along z, all at y = -150 and scale 2; only the first names a model
// file. decorCount 3 counts them.
constexpr PlacedModel kLake[] = {
    {"Dome/glacin/lake2.mv1", -1, {2.0f, 2.0f, 2.0f}, {0.0f, -150.0f, 2000.0f}, {}, "PS"},
    {nullptr, 0, {2.0f, 2.0f, 2.0f}, {0.0f, -150.0f, 0.0f}, {}, "PS"},
    {nullptr, 0, {2.0f, 2.0f, 2.0f}, {0.0f, -150.0f, -2000.0f}, {}, "PS"},
};

}  // namespace

// A single scroll rule, counted by decorScrollCount = 1.
constexpr DecorScroll kDecorScrolls[] = {{0, 2, 1500.0f, 6000.0f}};

// A single draw rule using kDrawFramesByIndex, counted by groupDrawRuleCount = 1.
constexpr GroupDrawRule kGroupDraws[] = {{1, 3, kDrawFramesByIndex}};

// A const object at namespace scope has internal linkage in C++; this extern declaration gives
// kStage2Content external linkage, so other files can refer to it.
extern const StageContent kStage2Content;
// The counts of groups, runs, decor, scrolls and draw rules are written by hand and must follow
// their arrays; names and slots are derived. The normal and spell backgrounds share one colour,
// and setsColours is the only one of the three sets flags that is true.
const StageContent kStage2Content = {
    .order = kOrder,
    .mass = 38.0f,
    .bossModelFull = "Model/Glacin/md.pmd",
    .bossModelLow = "Model/Glacin/low/md.mv1",
    .alwaysLow = false,
    .groups = kGroups,
    .groupCount = 11,
    .portrait = "image/glacin.png",
    .stageMusic = "Bgm/stage2.mp3",
    .bossMusic = "Bgm/boss2.mp3",
    .loopStartMs = 600,
    .bossMusicFirst = true,
    .names = kNames.data(),
    .nameCount = static_cast<int>(kNames.size()),
    .slots = kSlots.data(),
    .slotCount = static_cast<int>(kSlots.size()),
    .bossSequence = &kBossSequences,
    .bossSequenceByPlayer = nullptr,
    .midbossSequence = &kMidbossSequences,
    .faceDirectory = "Glacin",
    .faceCount = 2,
    .stageCaption = "Road theme: Mist over the Lake",
    .bossCaption = "Boss theme: Thin Ice",
    .title = "ＳＴＡＧＥ２",
    .logo = "image/stagelogo/stage2.png",
    .speakerTitle = "Warden of the Frozen Lake",
    .speakerName = "Glacin",
    .conversations = kConversations,
    .runs = kRuns,
    .runCount = 5,
    .arena = &kArena,
    .decor = kLake,
    .decorCount = 3,
    .decorExtra = nullptr,
    .normalBackground = {216, 212, 203},
    .spellBackground = {216, 212, 203},
    .spellTint = {0.2f, 0.2f, 0.5f, 1.0f},
    .setsColours = true,
    .setsFog = false,
    .setsClearColour = false,
    .fogColour = {0, 0, 0},
    .midbossModelFull = "Model/Pellu/md.pmd",
    .midbossModelLow = "Model/Pellu/low/md.mv1",
    .decorScrolls = kDecorScrolls,
    .decorScrollCount = 1,
    .groupDrawRules = kGroupDraws,
    .groupDrawRuleCount = 1,
};
