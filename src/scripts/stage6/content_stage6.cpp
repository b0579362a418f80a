// Stage 6's content (stage index 5): the boss Morvyn and the midboss Norwen
// (her model in Actor 199; the portraits are set per attempt, not here), the
// boss's bullet groups (two of them by difficulty), the fight tables, the
// mid-stage and boss conversations, the enemy pool, and the tower top with
// its dome, spell dome, pillars, clock image and floor.
#include <cstdint>
#include <iterator>

#include "core/game_state.h"
#include "platform/kit_math.h"
#include "scripts/stage6/stage6_attacks.h"
#include "scripts/stage6/stage6_common.h"
#include "scripts/stage_content.h"

namespace {

// Short aliases for kKeepFloat and kKeepInt, used in the kGroups columns.
constexpr float K = kKeepFloat;
constexpr int KI = kKeepInt;

// The loader runs these steps in this order. L10 and L12 come between L6 and L7, L11 is absent,
// and End closes the list.
constexpr LoaderStep kOrder[] = {LoaderStep::L1, LoaderStep::L2, LoaderStep::L3,  LoaderStep::L4,
                                 LoaderStep::L5, LoaderStep::L6, LoaderStep::L10, LoaderStep::L12,
                                 LoaderStep::L7, LoaderStep::L8, LoaderStep::L9,  LoaderStep::End};

// Band tags for the kGroups rows: groups 6 and 10 have one row per band, so their graphic depends
// on the band.
constexpr DifficultyBand kEN = DifficultyBand::EasyNormal;
constexpr DifficultyBand kHL = DifficultyBand::HardUp;

constexpr GroupGraphic kGroups[] = {
    {0, "shot/normal/B.png", false, K, K, KI},
    {1, "shot/normal/R.png", false, K, K, KI},
    {2, "shot/leaf/R.png", false, 3.5f, K, 1},
    {3, "shot/normal/B.png", false, 12.0f, K, KI},
    {4, "shot/normal/R.png", false, 12.0f, K, KI},
    {5, "shot/large/R.png", false, 16.0f, 2.0f, KI},
    {6, "shot/model/LR.mv1", true, 10.0f, 1.0f, 2, kAllPlayers, kEN},
    {6, "shot/large/Y.png", false, 16.0f, 2.0f, KI, kAllPlayers, kHL},
    {7, "shot/large/V.png", false, 16.0f, 2.0f, KI},
    {8, "shot/model/knife_b.mv1", true, 25.0f, 0.125f, 4},
    {9, "shot/model/knife_r.mv1", true, 25.0f, 0.125f, 4},
    {10, "shot/model/LR_s.mv1", true, 10.0f, 10.0f, 2, kAllPlayers, kEN},
    {10, "shot/model/LR.mv1", true, 10.0f, 1.0f, 2, kAllPlayers, kHL},
    {11, "shot/other/bat.png", false, 10.0f, K, KI},
    {12, "shot/other/fire.png", false, 12.0f, 1.5f, KI},
    {13, "shot/leaf/B.png", false, 3.5f, K, 1},
    {14, "shot/model/kunai_r.mv1", true, 8.0f, 0.4f, 4},
};

// The attack names and attack-table rows, read from the stage's attack table.
constexpr const auto& kNames = kPhaseNameRows<kStage6Attacks>;
// Read from the same attack table as kNames, so names and slot values stay in step.
constexpr const auto& kSlots = kAttackSlotValues<kStage6Attacks>;

// Normal has its own cards; every other difficulty, Easy included, plays the
// Hard and Lunatic ones.
constexpr std::int32_t kNormal[] = {1, 5, -2, 7, -3, 9, -4, 11, -13, 0};
// Each sequence ends with 0. kNormal and kOther share 1, -2, -3 and -4 in the same places. They
// differ in the positive entries after them (5, 7, 9, 11 against 6, 8, 10, 12) and in the last
// entry (-13 against -14).
constexpr std::int32_t kOther[] = {1, 6, -2, 8, -3, 10, -4, 12, -14, 0};
// Ends with 0 like the boss sequences.
constexpr std::int32_t kTwoAttacks[] = {1, 2, 0};
// Five entries, one per difficulty index; only index 1 points at kNormal.
constexpr SequenceByDifficulty kBossSequences = {{kOther, kNormal, kOther, kOther, kOther}};
// The midboss plays the same two attacks at every difficulty.
constexpr SequenceByDifficulty kMidbossSequences = {{kTwoAttacks, kTwoAttacks, kTwoAttacks, kTwoAttacks, kTwoAttacks}};

// The midboss's face, then the boss's two.
constexpr const char* kFaces[] = {"image/face/Norwen/face3.png", "image/face/Morvyn/face0.png",
                                  "image/face/Morvyn/face1.png"};

// Right mode / left mode, boss face / player face, lines written. The lines
// are our own texts.
constexpr DialogueRow kMidARows[] = {
    {2, 0, 0, 4, 2},
    {4, 2, 0, 4, 1},
    {3, 3, 0, 4, 0},
};
// One row of two lines per row of kMidARows; nullptr is an unused line. In every row, the
// lines-written column equals the count of non-null lines here. For example, {4, 2, 0, 4, 1}
// matches one text and one nullptr.
const char* const kMidATexts[][2] = {
    {"Back again? The clocks warned me.", "They were right this time."},
    {"You will not reach the top floor.", nullptr},
    {nullptr, nullptr},
};

// Like kMidARows, but this conversation's last row has 0 rather than 3 in its left-mode column.
constexpr DialogueRow kMidBRows[] = {
    {2, 0, 0, 1, 2},
    {4, 2, 0, 1, 2},
    {3, 0, 0, 1, 0},
};
// Its three rows carry 2, 2 and 0 lines, matching kMidBRows' last column.
const char* const kMidBTexts[][2] = {
    {"I have come this far already.", "Then let me test how far is far enough."},
    {"Fine. One more round.", "I had hoped to avoid this."},
    {nullptr, nullptr},
};

// The midboss conversations all end on a row with mode 3 and 0 lines written.
constexpr DialogueRow kMidCRows[] = {
    {2, 0, 0, 1, 2},
    {4, 2, 0, 3, 2},
    {3, 3, 0, 3, 0},
};
// Lines here must track kMidCRows: a row with 2 lines written needs both strings non-null.
const char* const kMidCTexts[][2] = {
    {"So had I.", "Back again? The clocks warned me."},
    {"They were right this time.", "You will not reach the top floor."},
    {nullptr, nullptr},
};

// 27 rows; the first starts with mode 0, most later rows alternate 4, 1 and 1, 4, and the last is
// 3, 3 with 0 lines. The row count must equal the 27 given in kConversations.
constexpr DialogueRow kTalkARows[] = {
    {0, 2, 1, 0, 2}, {0, 1, 1, 4, 1}, {2, 4, 1, 4, 1}, {4, 1, 1, 1, 1}, {1, 4, 2, 1, 1}, {4, 1, 2, 3, 2},
    {1, 4, 1, 3, 1}, {4, 1, 1, 5, 2}, {1, 4, 2, 5, 1}, {4, 1, 2, 1, 2}, {1, 4, 1, 1, 1}, {1, 4, 1, 1, 1},
    {4, 1, 1, 5, 1}, {1, 4, 2, 5, 1}, {1, 4, 2, 5, 1}, {4, 1, 2, 3, 2}, {4, 1, 2, 3, 2}, {1, 4, 2, 3, 1},
    {1, 4, 1, 3, 1}, {4, 1, 2, 1, 1}, {1, 4, 1, 1, 2}, {1, 4, 2, 1, 1}, {4, 1, 2, 1, 2}, {1, 4, 1, 1, 2},
    {4, 1, 1, 5, 1}, {1, 1, 2, 4, 2}, {3, 3, 2, 4, 0},
};
// 27 text rows, one per row of kTalkARows, ending with the all-nullptr row that pairs with the
// 0-lines row.
const char* const kTalkATexts[][2] = {
    {"This must be the top of the tower.", "The air is very still up here."},
    {"Welcome, late visitor.", nullptr},
    {"You knew I was coming?", nullptr},
    {"Everyone who climbs this far is expected.", nullptr},
    {"Then you know why I am here.", nullptr},
    {"To ask for the night back, I suppose.", "Something like that."},
    {"The night is resting. Leave it be.", nullptr},
    {"It has rested long enough.", "You speak boldly for a guest."},
    {"I have had practice on the way up.", nullptr},
    {"My steward spoke well of you.", "She fought well too."},
    {"She always does.", nullptr},
    {"Then you know I will not stop.", nullptr},
    {"Nobody ever does.", nullptr},
    {"Is that a warning?", nullptr},
    {"Only an observation.", nullptr},
    {"The moon is bright tonight.", "It is always bright here."},
    {"Then there is light enough to fight by.", "You are set on this."},
    {"I am.", nullptr},
    {"Very well. Let us see your resolve.", nullptr},
    {"Do not hold back.", nullptr},
    {"I never do.", "Then let the night decide."},
    {"Agreed.", nullptr},
    {"This must be the top of the tower.", "The air is very still up here."},
    {"Welcome, late visitor.", "You knew I was coming?"},
    {"Everyone who climbs this far is expected.", nullptr},
    {"Then you know why I am here.", "To ask for the night back, I suppose."},
    {nullptr, nullptr},
};

// 28 rows, one more than the other two talks; kConversations gives 28 for this one.
constexpr DialogueRow kTalkBRows[] = {
    {0, 2, 1, 0, 2}, {0, 1, 1, 1, 1}, {2, 4, 1, 1, 2}, {4, 1, 1, 3, 1}, {1, 4, 2, 3, 1}, {1, 4, 2, 3, 2},
    {4, 1, 2, 0, 1}, {4, 1, 2, 1, 1}, {4, 1, 2, 4, 1}, {4, 1, 2, 4, 2}, {1, 4, 1, 4, 1}, {4, 1, 1, 0, 2},
    {1, 4, 2, 0, 2}, {4, 1, 2, 3, 1}, {1, 4, 1, 3, 2}, {4, 1, 1, 4, 2}, {1, 4, 1, 4, 1}, {1, 4, 1, 4, 1},
    {4, 1, 1, 2, 1}, {1, 4, 2, 2, 1}, {4, 1, 2, 3, 1}, {4, 1, 2, 0, 2}, {1, 4, 1, 0, 1}, {1, 4, 1, 0, 2},
    {4, 1, 1, 2, 1}, {1, 4, 2, 2, 1}, {1, 1, 1, 1, 2}, {3, 3, 1, 1, 0},
};
// 28 text rows; rows with two strings pair with rows whose last column is 2. For example, the
// first row pairs with {0, 2, 1, 0, 2}.
const char* const kTalkBTexts[][2] = {
    {"Something like that.", "The night is resting. Leave it be."},
    {"It has rested long enough.", nullptr},
    {"You speak boldly for a guest.", "I have had practice on the way up."},
    {"My steward spoke well of you.", nullptr},
    {"She fought well too.", nullptr},
    {"She always does.", "Then you know I will not stop."},
    {"Nobody ever does.", nullptr},
    {"Is that a warning?", nullptr},
    {"Only an observation.", nullptr},
    {"The moon is bright tonight.", "It is always bright here."},
    {"Then there is light enough to fight by.", nullptr},
    {"You are set on this.", "I am."},
    {"Very well. Let us see your resolve.", "Do not hold back."},
    {"I never do.", nullptr},
    {"Then let the night decide.", "Agreed."},
    {"This must be the top of the tower.", "The air is very still up here."},
    {"Welcome, late visitor.", nullptr},
    {"You knew I was coming?", nullptr},
    {"Everyone who climbs this far is expected.", nullptr},
    {"Then you know why I am here.", nullptr},
    {"To ask for the night back, I suppose.", nullptr},
    {"Something like that.", "The night is resting. Leave it be."},
    {"It has rested long enough.", nullptr},
    {"You speak boldly for a guest.", "I have had practice on the way up."},
    {"My steward spoke well of you.", nullptr},
    {"She fought well too.", nullptr},
    {"She always does.", "Then you know I will not stop."},
    {nullptr, nullptr},
};

// 27 rows, again closed by a 3, 3 row with 0 lines written.
constexpr DialogueRow kTalkCRows[] = {
    {0, 2, 1, 0, 2}, {0, 1, 1, 3, 1}, {2, 4, 1, 3, 1}, {1, 4, 2, 3, 2}, {4, 1, 2, 0, 1}, {1, 4, 1, 0, 1},
    {4, 1, 1, 2, 1}, {1, 4, 1, 2, 2}, {4, 1, 1, 5, 1}, {1, 4, 1, 5, 1}, {4, 1, 1, 3, 1}, {1, 4, 1, 3, 2},
    {4, 1, 1, 2, 1}, {1, 4, 2, 2, 2}, {4, 1, 2, 5, 1}, {1, 4, 1, 5, 2}, {1, 4, 1, 5, 2}, {4, 1, 1, 3, 2},
    {1, 4, 1, 3, 2}, {4, 1, 1, 1, 1}, {1, 4, 1, 1, 2}, {1, 4, 2, 1, 2}, {4, 1, 2, 2, 1}, {1, 4, 1, 2, 1},
    {4, 1, 1, 3, 1}, {1, 1, 1, 5, 2}, {3, 3, 1, 5, 0},
};
// 27 text rows, one per row of kTalkCRows, closing with the nullptr pair.
const char* const kTalkCTexts[][2] = {
    {"Nobody ever does.", "Is that a warning?"},
    {"Only an observation.", nullptr},
    {"The moon is bright tonight.", nullptr},
    {"It is always bright here.", "Then there is light enough to fight by."},
    {"You are set on this.", nullptr},
    {"I am.", nullptr},
    {"Very well. Let us see your resolve.", nullptr},
    {"Do not hold back.", "I never do."},
    {"Then let the night decide.", nullptr},
    {"Agreed.", nullptr},
    {"This must be the top of the tower.", nullptr},
    {"The air is very still up here.", "Welcome, late visitor."},
    {"You knew I was coming?", nullptr},
    {"Everyone who climbs this far is expected.", "Then you know why I am here."},
    {"To ask for the night back, I suppose.", nullptr},
    {"Something like that.", "The night is resting. Leave it be."},
    {"It has rested long enough.", "You speak boldly for a guest."},
    {"I have had practice on the way up.", "My steward spoke well of you."},
    {"She fought well too.", "She always does."},
    {"Then you know I will not stop.", nullptr},
    {"Nobody ever does.", "Is that a warning?"},
    {"Only an observation.", "The moon is bright tonight."},
    {"It is always bright here.", nullptr},
    {"Then there is light enough to fight by.", nullptr},
    {"You are set on this.", nullptr},
    {"I am.", "Very well. Let us see your resolve."},
    {nullptr, nullptr},
};

// Each count, 3, is the row count of both arrays it names; a mismatch would make the row and text
// lookups disagree.
const Conversation kMidConversations[3] = {
    {kMidARows, kMidATexts, 3},
    {kMidBRows, kMidBTexts, 3},
    {kMidCRows, kMidCTexts, 3},
};
// A pre-battle talk only: the fight ends with its last card.
const Conversation kConversations[3] = {
    {kTalkARows, kTalkATexts, 27},
    {kTalkBRows, kTalkBTexts, 28},
    {kTalkCRows, kTalkCTexts, 27},
};

// Slots 122 to 198 stay free; 199 carries the midboss model.
constexpr EnemyRun kRuns[] = {
    {2, 21, "Model/fairy/W.mv1", true, 0.1f, 3, 32, nullptr},
    {22, 121, "Model/Other/furball.mv1", true, 0.15f, 4, 32, nullptr, 0.5f},
};

// A half turn about y, shared by the spell dome and the three pillars.
constexpr Vector3 kHalfTurn = {0.0f, kPi, 0.0f};
// Each ops string lists the fields the entry sets: S for scale, P for position, R for rotation.
// That is why the pillars have "SPR", the floor "SP" and the clock image "". The pillars stand at
// z 2124, 708 and -708, 1416 apart, and the two later ones have no file of their own and cloneOf
// 0.
constexpr PlacedModel kDecor[] = {
    {.file = "Dome/morvyn/dome.mv1",
     .cloneOf = -1,
     .scale = {40.0f, 40.0f, 40.0f},
     .rotation = {7.0f * kPi / 16.0f, kPi, 0.0f},
     .ops = "SR",
     .slot = kArenaSlot},
    {.file = "Dome/morvyn/Spelldome.mv1",
     .cloneOf = -1,
     .scale = {40.0f, 40.0f, 40.0f},
     .rotation = kHalfTurn,
     .ops = "SR",
     .slot = 4},
    {.file = "Dome/morvyn/poll.mv1",
     .cloneOf = -1,
     .scale = {2.0f, 2.0f, 2.0f},
     .position = {0.0f, -150.0f, 2124.0f},
     .rotation = kHalfTurn,
     .ops = "SPR",
     .slot = 0},
    {.file = nullptr,
     .cloneOf = 0,
     .scale = {2.0f, 2.0f, 2.0f},
     .position = {0.0f, -150.0f, 708.0f},
     .rotation = kHalfTurn,
     .ops = "SPR",
     .slot = 1},
    {.file = nullptr,
     .cloneOf = 0,
     .scale = {2.0f, 2.0f, 2.0f},
     .position = {0.0f, -150.0f, -708.0f},
     .rotation = kHalfTurn,
     .ops = "SPR",
     .slot = 2},
    // The clock of stage 5, for the midboss's fight.
    {.file = "Dome/norwen/Clock.png", .cloneOf = -1, .ops = "", .slot = 3, .source = DecorSource::Image},
    {.file = "Dome/morvyn/floor.mv1",
     .cloneOf = -1,
     .scale = {2.0f, 2.0f, 2.0f},
     .position = {0.0f, -150.0f, 175.0f},
     .ops = "SP",
     .slot = 5},
};

}  // namespace

// 4248 is three pillar spacings of 1416, and 1062 is three quarters of one. decorScrollCount is
// written by hand as 1.
constexpr DecorScroll kDecorScrolls[] = {{0, 2, 1062.0f, 4248.0f}};

// Group 11 here is the bat graphic row of kGroups; groupDrawRuleCount is written by hand as 1.
constexpr GroupDrawRule kGroupDraws[] = {{1, 11, kDrawStill}};

// Rows for 5 and 6 both draw with DrawStage6Figure in any section and at any frame; figureCount is
// written by hand as 2.
constexpr FigureRow kFigures[] = {{kAnySection, 5, kAnyFrame, DrawStage6Figure},
                                  {kAnySection, 6, kAnyFrame, DrawStage6Figure}};

// A namespace-scope const object has internal linkage in C++ unless declared extern, so this
// declaration lets other files name kStage6Content.
extern const StageContent kStage6Content;
// Only groupCount, decorCount and the name and slot counts are computed. runCount, faceFileCount,
// decorScrollCount, groupDrawRuleCount and figureCount are written by hand and must be changed
// with their arrays. The face files come from kFaces, with faceDirectory left null and faceCount
// 0.
const StageContent kStage6Content = {
    .order = kOrder,
    .mass = 32.0f,
    .bossModelFull = "Model/Morvyn/md.pmd",
    .bossModelLow = "Model/Morvyn/low/md.mv1",
    .alwaysLow = false,
    .groups = kGroups,
    .groupCount = static_cast<int>(std::size(kGroups)),
    .portrait = nullptr,
    .stageMusic = "Bgm/stage6.mp3",
    .bossMusic = "Bgm/boss6.mp3",
    .loopStartMs = 600,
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
    .stageCaption = "Road theme: Stairs to the Moon",
    .bossCaption = "Boss theme: Night Without End",
    .title = "ＳＴＡＧＥ６",
    .logo = "image/stagelogo/stage6.png",
    .speakerTitle = "Mistress of the Moonlit Tower",
    .speakerName = "Morvyn Nightvale",
    .conversations = kConversations,
    .midbossConversations = kMidConversations,
    .runs = kRuns,
    .runCount = 2,
    .arena = nullptr,
    .decor = kDecor,
    .decorCount = static_cast<int>(std::size(kDecor)),
    .decorExtra = nullptr,
    .normalBackground = {0, 0, 0},
    .spellBackground = {0, 0, 0},
    .spellTint = {1.0f, 1.0f, 1.0f, 1.0f},
    .setsColours = true,
    .setsFog = true,
    .setsClearColour = false,
    .fogColour = {0, 0, 0},
    .midbossModelFull = "Model/Norwen/md.pmd",
    .midbossModelLow = "Model/Norwen/low/md.mv1",
    .faceFiles = kFaces,
    .faceFileCount = 3,
    .decorScrolls = kDecorScrolls,
    .decorScrollCount = 1,
    .decorStillForBoss = true,
    .groupDrawRules = kGroupDraws,
    .groupDrawRuleCount = 1,
    .stillEffectSprite = 5,
    .figures = kFigures,
    .figureCount = 2,
};
