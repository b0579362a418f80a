// The Extra stage's content (stage index 6): the boss Ilvane and the midboss
// BlueVerdra (her model in Actor 199), both fought on Actor 1; twenty-four
// bullet groups, one set of tables for every difficulty, the mid-stage and
// boss conversations, the enemy pool (three copies of the boss among it), and
// the clock corridor with the spell overlay image and the spell domes. The
// boss model is not hidden at load.
#include <cstdint>
#include <iterator>

#include "core/game_state.h"
#include "platform/kit_math.h"
#include "scripts/extra/extra_attacks.h"
#include "scripts/stage_content.h"

namespace {

// Short aliases keep each kGroups row on one line; a field written as K or KI takes kKeepFloat or
// kKeepInt.
constexpr float K = kKeepFloat;
constexpr int KI = kKeepInt;

// This step list goes to StageContent as .order. L10 sits between L6 and L7, and the list ends in
// LoaderStep::End. It is passed with no count of its own, so End is the only mark of its length.
constexpr LoaderStep kOrder[] = {LoaderStep::L1, LoaderStep::L2, LoaderStep::L3,  LoaderStep::L4,
                                 LoaderStep::L5, LoaderStep::L6, LoaderStep::L10, LoaderStep::L7,
                                 LoaderStep::L8, LoaderStep::L9, LoaderStep::End};

// Every group has a load of its own, also where a file repeats.
constexpr GroupGraphic kGroups[] = {
    {0, "shot/normal/R.png", false, K, K, KI},
    {1, "shot/normal/B.png", false, K, K, KI},
    {2, "shot/normal/M.png", false, K, K, KI},
    {3, "shot/normal/Y.png", false, K, K, KI},
    {4, "shot/normal/V.png", false, K, K, KI},
    {5, "shot/normal/Q.png", false, 3.5f, K, 1},
    {6, "shot/large/B.png", false, 16.0f, 2.0f, KI},
    {7, "shot/large/Y.png", false, 16.0f, 2.0f, KI},
    {8, "shot/model/LB/LR_s.mv1", true, 15.0f, 10.0f, 2},
    {9, "shot/model/LR.mv1", true, 20.0f, 1.0f, 2},
    {10, "shot/leaf/R.png", false, 3.5f, K, 1},
    {11, "shot/leaf/B.png", false, 3.5f, K, 1},
    {12, "shot/normal/Y.png", false, 12.0f, K, KI},
    {13, "shot/normal/M.png", false, 12.0f, K, KI},
    {14, "shot/normal/B.png", false, 12.0f, K, KI},
    {15, "shot/normal/O.png", false, K, K, KI},
    {16, "shot/normal/G.png", false, K, K, KI},
    {17, "shot/normal/Q.png", false, K, K, KI},
    {18, "shot/normal/O.png", false, 3.5f, K, 1},
    {19, "shot/plaster/B.png", false, 3.0f, 1.0f, KI},
    {20, "shot/plaster/R.png", false, 3.0f, 1.0f, KI},
    {21, "shot/leaf/W.png", false, 3.5f, K, 1},
    {22, "shot/leaf/Y.png", false, 3.5f, K, 1},
    {23, "shot/leaf/M.png", false, 3.5f, K, 1},
};

// The attack names and attack-table rows, read from the stage's attack table.
constexpr const auto& kNames = kPhaseNameRows<kExtraAttacks>;
// kNames and kSlots both come from kExtraAttacks, and their sizes become nameCount and slotCount
// in kExtraContent. A change to kExtraAttacks therefore changes both counts with no edit in this
// file.
constexpr const auto& kSlots = kAttackSlotValues<kExtraAttacks>;

// Twenty entries: 1, then 9 to 16 alternating with -2 to -8, then -17, -18, -19 and a final 0. No
// other entry is 0.
constexpr std::int32_t kBossSequence[] = {1,  9,  -2, 10, -3, 11, -4,  12,  -5,  13,
                                          -6, 14, -7, 15, -8, 16, -17, -18, -19, 0};
// The midboss list has the same shape in short: one positive entry, two negative ones, then 0.
constexpr std::int32_t kMidbossSequence[] = {1, -2, -3, 0};
// Five entries, one per difficulty, all naming the same array, so every difficulty gets the same
// boss sequence. Giving one difficulty its own sequence needs a separate array.
constexpr SequenceByDifficulty kBossSequences = {
    {kBossSequence, kBossSequence, kBossSequence, kBossSequence, kBossSequence}};
// The midboss works the same way: all five entries name kMidbossSequence.
constexpr SequenceByDifficulty kMidbossSequences = {
    {kMidbossSequence, kMidbossSequence, kMidbossSequence, kMidbossSequence, kMidbossSequence}};

// The midboss's two faces, then the boss's three (face 2 after the defeat).
constexpr const char* kFaces[] = {"image/face/verdra/face0.png", "image/face/verdra/face1.png",
                                  "image/face/Ilvane/face0.png", "image/face/Ilvane/face1.png",
                                  "image/face/Ilvane/face2.png"};

// Right mode / left mode, boss face / player face, lines written. The lines
// are our own texts. The scripts act at fixed entries: the midboss talk
// closes at 4; the boss enters at 5, and the talks close at 38/58 (A),
// 27/54 (B) and 39/66 (C).
constexpr DialogueRow kMidARows[] = {
    {2, 0, 1, 0, 1}, {4, 2, 1, 1, 1}, {1, 4, 1, 0, 2}, {1, 4, 0, 1, 1}, {3, 3, 0, 0, 0},
};
// Each row holds up to two lines, with nullptr where a line is unused. The number of non-null
// strings equals the last field of the same index in kMidARows; for example, row 2 has 2 and two
// strings, and row 4 has 0 and none.
const char* const kMidATexts[][2] = {
    {"So you found the hidden stair.", nullptr},
    {"It was not very well hidden.", nullptr},
    {"The shelves have grown since we last met.", "So has your temper, I see."},
    {"Books do not forgive a second visit.", nullptr},
    {nullptr, nullptr},
};

// This differs from kMidARows in the player-face field, which uses 2 and 3 here where A uses 0 and
// 1. It also differs in rows 2 and 3, where the boss-face field swaps 1 and 0.
constexpr DialogueRow kMidBRows[] = {
    {2, 0, 1, 2, 1}, {4, 2, 1, 3, 1}, {1, 4, 0, 2, 2}, {1, 4, 1, 3, 1}, {3, 3, 0, 2, 0},
};
// The layout matches kMidATexts; the second string appears only on row 2, the one row asking for
// two lines.
const char* const kMidBTexts[][2] = {
    {"Then I will read faster.", nullptr},
    {"Let us begin the second chapter.", nullptr},
    {"I am ready.", "So you found the hidden stair."},
    {"It was not very well hidden.", nullptr},
    {nullptr, nullptr},
};

constexpr DialogueRow kMidCRows[] = {
    {2, 0, 1, 4, 1}, {4, 2, 1, 5, 1}, {1, 4, 1, 4, 2}, {1, 4, 0, 5, 1}, {3, 3, 0, 4, 0},
};
// Row 2 again holds both strings, matching its two-line row.
const char* const kMidCTexts[][2] = {
    {"The shelves have grown since we last met.", nullptr},
    {"So has your temper, I see.", nullptr},
    {"Books do not forgive a second visit.", "Then I will read faster."},
    {"Let us begin the second chapter.", nullptr},
    {nullptr, nullptr},
};

// This 59-row conversation matches group 0 of the Extra scenes. Rows 38 and 58 are the only rows
// with both modes 3 and no lines; they are the closing entries of kExtraBossEntry and
// kExtraBossAfterDefeat. Rows 0 to 4 have right mode 0, and row 5, the appearance entry, is the
// first with 2; row 36 is where the music cross-fades. The boss-face field is 2 or 3 up to row 38
// and 4 from row 39, the row StartAfterDefeat moves the line to.
constexpr DialogueRow kTalkARows[] = {
    {0, 2, 2, 0, 2}, {0, 1, 2, 1, 1}, {0, 1, 3, 3, 1}, {0, 1, 3, 0, 2}, {0, 1, 2, 1, 1}, {2, 4, 2, 3, 1},
    {1, 4, 3, 0, 2}, {4, 1, 3, 1, 1}, {1, 4, 2, 3, 1}, {4, 1, 2, 0, 2}, {1, 4, 3, 1, 1}, {4, 1, 3, 3, 1},
    {1, 4, 2, 0, 2}, {4, 1, 2, 1, 1}, {1, 4, 3, 3, 1}, {4, 1, 3, 0, 2}, {1, 4, 2, 1, 1}, {4, 1, 2, 3, 1},
    {1, 4, 3, 0, 2}, {4, 1, 3, 1, 1}, {1, 4, 2, 3, 1}, {4, 1, 2, 0, 2}, {1, 4, 3, 1, 1}, {4, 1, 3, 3, 1},
    {1, 4, 2, 0, 2}, {4, 1, 2, 1, 1}, {1, 4, 3, 3, 1}, {4, 1, 3, 0, 2}, {1, 4, 2, 1, 1}, {4, 1, 2, 3, 1},
    {1, 4, 3, 0, 2}, {4, 1, 3, 1, 1}, {1, 4, 2, 3, 1}, {4, 1, 2, 0, 2}, {1, 4, 3, 1, 1}, {4, 1, 3, 3, 1},
    {1, 4, 2, 0, 2}, {4, 1, 2, 1, 1}, {3, 3, 3, 3, 0}, {0, 1, 4, 0, 2}, {2, 4, 4, 1, 1}, {4, 1, 4, 3, 1},
    {1, 4, 4, 0, 2}, {4, 1, 4, 1, 1}, {1, 4, 4, 3, 1}, {4, 1, 4, 0, 2}, {1, 4, 4, 1, 1}, {4, 1, 4, 3, 1},
    {1, 4, 4, 0, 2}, {4, 1, 4, 1, 1}, {1, 4, 4, 3, 1}, {4, 1, 4, 0, 2}, {1, 4, 4, 1, 1}, {4, 1, 4, 3, 1},
    {1, 4, 4, 0, 2}, {4, 1, 4, 1, 1}, {1, 4, 4, 3, 1}, {4, 1, 4, 0, 2}, {3, 3, 4, 1, 0},
};
// Both string slots are null on rows 38 and 58. Two strings appear on every third row from 0 to 36
// and from 39 to 57, which are exactly the rows whose last field is 2, such as row 36 {1, 4, 2, 0,
// 2}.
const char* const kTalkATexts[][2] = {
    {"This corridor again.", "It feels longer than before."},
    {"Someone is waiting at the end of it.", nullptr},
    {"I can hear a bell.", nullptr},
    {"Or perhaps a clock.", "So you finally came."},
    {"I was told to expect nobody.", nullptr},
    {"Then I am nobody in particular.", nullptr},
    {"You walk like someone with a purpose.", "I only follow the corridor."},
    {"It leads to me. Nowhere else.", nullptr},
    {"Then I suppose I found you.", nullptr},
    {"You did. Whether that is good is another matter.", "Who are you?"},
    {"A guest of this house, like you.", nullptr},
    {"Guests do not usually guard the door.", nullptr},
    {"I am not guarding it. I am sitting in it.", "Then please move aside."},
    {"Not before we have talked.", nullptr},
    {"About what?", nullptr},
    {"About why anyone would come this far.", "Curiosity, mostly."},
    {"Curiosity is a fine reason.", nullptr},
    {"I am glad you approve.", nullptr},
    {"I did not say I approve.", "Then what do you want?"},
    {"A proper challenge.", nullptr},
    {"I thought you might say that.", nullptr},
    {"The music has changed.", "It always does before a fight."},
    {"Then let us not keep it waiting.", nullptr},
    {"Very well.", nullptr},
    {"That was a good match.", "I am still catching my breath."},
    {"So am I, to be honest.", nullptr},
    {"Will you let me pass now?", nullptr},
    {"The door was never locked.", "Then why all this?"},
    {"Because it was fun.", nullptr},
    {"I cannot argue with that.", nullptr},
    {"Come again some time.", "Maybe when I have rested."},
    {"This corridor again.", nullptr},
    {"It feels longer than before.", nullptr},
    {"Someone is waiting at the end of it.", "I can hear a bell."},
    {"Or perhaps a clock.", nullptr},
    {"So you finally came.", nullptr},
    {"I was told to expect nobody.", "Then I am nobody in particular."},
    {"You walk like someone with a purpose.", nullptr},
    {nullptr, nullptr},
    {"I only follow the corridor.", "It leads to me. Nowhere else."},
    {"Then I suppose I found you.", nullptr},
    {"You did. Whether that is good is another matter.", nullptr},
    {"Who are you?", "A guest of this house, like you."},
    {"Guests do not usually guard the door.", nullptr},
    {"I am not guarding it. I am sitting in it.", nullptr},
    {"Then please move aside.", "Not before we have talked."},
    {"About what?", nullptr},
    {"About why anyone would come this far.", nullptr},
    {"Curiosity, mostly.", "Curiosity is a fine reason."},
    {"I am glad you approve.", nullptr},
    {"I did not say I approve.", nullptr},
    {"Then what do you want?", "A proper challenge."},
    {"I thought you might say that.", nullptr},
    {"The music has changed.", nullptr},
    {"It always does before a fight.", "Then let us not keep it waiting."},
    {"Very well.", nullptr},
    {"That was a good match.", nullptr},
    {"I am still catching my breath.", "So am I, to be honest."},
    {nullptr, nullptr},
};

// This 55-row conversation matches group 1: appearance at row 5, music at row 22, and closing
// entries 27 and 54, the two rows with both modes 3 and no lines. The boss-face field turns to 4
// at row 28, the first after-defeat row. Rows 0 to 4 keep right mode 0, as in A.
constexpr DialogueRow kTalkBRows[] = {
    {0, 2, 2, 2, 2}, {0, 1, 2, 3, 1}, {0, 1, 3, 1, 1}, {0, 1, 3, 2, 2}, {0, 1, 2, 3, 1}, {2, 4, 2, 1, 1},
    {1, 4, 3, 2, 2}, {4, 1, 3, 3, 1}, {1, 4, 2, 1, 1}, {4, 1, 2, 2, 2}, {1, 4, 3, 3, 1}, {4, 1, 3, 1, 1},
    {1, 4, 2, 2, 2}, {4, 1, 2, 3, 1}, {1, 4, 3, 1, 1}, {4, 1, 3, 2, 2}, {1, 4, 2, 3, 1}, {4, 1, 2, 1, 1},
    {1, 4, 3, 2, 2}, {4, 1, 3, 3, 1}, {1, 4, 2, 1, 1}, {4, 1, 2, 2, 2}, {1, 4, 3, 3, 1}, {4, 1, 3, 1, 1},
    {1, 4, 2, 2, 2}, {4, 1, 2, 3, 1}, {1, 4, 3, 1, 1}, {3, 3, 3, 2, 0}, {0, 2, 4, 3, 1}, {2, 4, 4, 1, 1},
    {1, 4, 4, 2, 2}, {4, 1, 4, 3, 1}, {1, 4, 4, 1, 1}, {4, 1, 4, 2, 2}, {1, 4, 4, 3, 1}, {4, 1, 4, 1, 1},
    {1, 4, 4, 2, 2}, {4, 1, 4, 3, 1}, {1, 4, 4, 1, 1}, {4, 1, 4, 2, 2}, {1, 4, 4, 3, 1}, {4, 1, 4, 1, 1},
    {1, 4, 4, 2, 2}, {4, 1, 4, 3, 1}, {1, 4, 4, 1, 1}, {4, 1, 4, 2, 2}, {1, 4, 4, 3, 1}, {4, 1, 4, 1, 1},
    {1, 4, 4, 2, 2}, {4, 1, 4, 3, 1}, {1, 4, 4, 1, 1}, {4, 1, 4, 2, 2}, {1, 4, 4, 3, 1}, {4, 1, 4, 1, 1},
    {3, 3, 4, 2, 0},
};
// Null pairs sit at rows 27 and 54. Two strings appear on every third row from 0 to 24 and from 30
// to 51, matching the two-line rows; rows 28 and 29 hold one string each.
const char* const kTalkBTexts[][2] = {
    {"Will you let me pass now?", "The door was never locked."},
    {"Then why all this?", nullptr},
    {"Because it was fun.", nullptr},
    {"I cannot argue with that.", "Come again some time."},
    {"Maybe when I have rested.", nullptr},
    {"This corridor again.", nullptr},
    {"It feels longer than before.", "Someone is waiting at the end of it."},
    {"I can hear a bell.", nullptr},
    {"Or perhaps a clock.", nullptr},
    {"So you finally came.", "I was told to expect nobody."},
    {"Then I am nobody in particular.", nullptr},
    {"You walk like someone with a purpose.", nullptr},
    {"I only follow the corridor.", "It leads to me. Nowhere else."},
    {"Then I suppose I found you.", nullptr},
    {"You did. Whether that is good is another matter.", nullptr},
    {"Who are you?", "A guest of this house, like you."},
    {"Guests do not usually guard the door.", nullptr},
    {"I am not guarding it. I am sitting in it.", nullptr},
    {"Then please move aside.", "Not before we have talked."},
    {"About what?", nullptr},
    {"About why anyone would come this far.", nullptr},
    {"Curiosity, mostly.", "Curiosity is a fine reason."},
    {"I am glad you approve.", nullptr},
    {"I did not say I approve.", nullptr},
    {"Then what do you want?", "A proper challenge."},
    {"I thought you might say that.", nullptr},
    {"The music has changed.", nullptr},
    {nullptr, nullptr},
    {"It always does before a fight.", nullptr},
    {"Then let us not keep it waiting.", nullptr},
    {"Very well.", "That was a good match."},
    {"I am still catching my breath.", nullptr},
    {"So am I, to be honest.", nullptr},
    {"Will you let me pass now?", "The door was never locked."},
    {"Then why all this?", nullptr},
    {"Because it was fun.", nullptr},
    {"I cannot argue with that.", "Come again some time."},
    {"Maybe when I have rested.", nullptr},
    {"This corridor again.", nullptr},
    {"It feels longer than before.", "Someone is waiting at the end of it."},
    {"I can hear a bell.", nullptr},
    {"Or perhaps a clock.", nullptr},
    {"So you finally came.", "I was told to expect nobody."},
    {"Then I am nobody in particular.", nullptr},
    {"You walk like someone with a purpose.", nullptr},
    {"I only follow the corridor.", "It leads to me. Nowhere else."},
    {"Then I suppose I found you.", nullptr},
    {"You did. Whether that is good is another matter.", nullptr},
    {"Who are you?", "A guest of this house, like you."},
    {"Guests do not usually guard the door.", nullptr},
    {"I am not guarding it. I am sitting in it.", nullptr},
    {"Then please move aside.", "Not before we have talked."},
    {"About what?", nullptr},
    {"About why anyone would come this far.", nullptr},
    {nullptr, nullptr},
};

// This 67-row conversation matches group 2: appearance at row 5, music at row 37, and closing
// entries 39 and 66. The boss-face field is 4 from row 40, the line the after-defeat start moves
// to from 39.
constexpr DialogueRow kTalkCRows[] = {
    {0, 2, 2, 4, 2}, {0, 1, 2, 5, 1}, {0, 1, 3, 0, 1}, {0, 1, 3, 4, 2}, {0, 1, 2, 5, 1}, {2, 4, 2, 0, 1},
    {1, 4, 3, 4, 2}, {4, 1, 3, 5, 1}, {1, 4, 2, 0, 1}, {4, 1, 2, 4, 2}, {1, 4, 3, 5, 1}, {4, 1, 3, 0, 1},
    {1, 4, 2, 4, 2}, {4, 1, 2, 5, 1}, {1, 4, 3, 0, 1}, {4, 1, 3, 4, 2}, {1, 4, 2, 5, 1}, {4, 1, 2, 0, 1},
    {1, 4, 3, 4, 2}, {4, 1, 3, 5, 1}, {1, 4, 2, 0, 1}, {4, 1, 2, 4, 2}, {1, 4, 3, 5, 1}, {4, 1, 3, 0, 1},
    {1, 4, 2, 4, 2}, {4, 1, 2, 5, 1}, {1, 4, 3, 0, 1}, {4, 1, 3, 4, 2}, {1, 4, 2, 5, 1}, {4, 1, 2, 0, 1},
    {1, 4, 3, 4, 2}, {4, 1, 3, 5, 1}, {1, 4, 2, 0, 1}, {4, 1, 2, 4, 2}, {1, 4, 3, 5, 1}, {4, 1, 3, 0, 1},
    {1, 4, 2, 4, 2}, {4, 1, 2, 5, 1}, {1, 4, 3, 0, 1}, {3, 3, 3, 4, 0}, {2, 0, 4, 5, 1}, {4, 2, 4, 0, 1},
    {1, 4, 4, 4, 2}, {4, 1, 4, 5, 1}, {1, 4, 4, 0, 1}, {4, 1, 4, 4, 2}, {1, 4, 4, 5, 1}, {4, 1, 4, 0, 1},
    {1, 4, 4, 4, 2}, {4, 1, 4, 5, 1}, {1, 4, 4, 0, 1}, {4, 1, 4, 4, 2}, {1, 4, 4, 5, 1}, {4, 1, 4, 0, 1},
    {1, 4, 4, 4, 2}, {4, 1, 4, 5, 1}, {1, 4, 4, 0, 1}, {4, 1, 4, 4, 2}, {1, 4, 4, 5, 1}, {4, 1, 4, 0, 1},
    {1, 4, 4, 4, 2}, {4, 1, 4, 5, 1}, {1, 4, 4, 0, 1}, {4, 1, 4, 4, 2}, {1, 4, 4, 5, 1}, {4, 1, 4, 0, 1},
    {3, 3, 4, 4, 0},
};
// Null pairs sit at rows 39 and 66. Two strings appear on every third row from 0 to 36 and from 42
// to 63, matching the two-line rows.
const char* const kTalkCTexts[][2] = {
    {"Curiosity, mostly.", "Curiosity is a fine reason."},
    {"I am glad you approve.", nullptr},
    {"I did not say I approve.", nullptr},
    {"Then what do you want?", "A proper challenge."},
    {"I thought you might say that.", nullptr},
    {"The music has changed.", nullptr},
    {"It always does before a fight.", "Then let us not keep it waiting."},
    {"Very well.", nullptr},
    {"That was a good match.", nullptr},
    {"I am still catching my breath.", "So am I, to be honest."},
    {"Will you let me pass now?", nullptr},
    {"The door was never locked.", nullptr},
    {"Then why all this?", "Because it was fun."},
    {"I cannot argue with that.", nullptr},
    {"Come again some time.", nullptr},
    {"Maybe when I have rested.", "This corridor again."},
    {"It feels longer than before.", nullptr},
    {"Someone is waiting at the end of it.", nullptr},
    {"I can hear a bell.", "Or perhaps a clock."},
    {"So you finally came.", nullptr},
    {"I was told to expect nobody.", nullptr},
    {"Then I am nobody in particular.", "You walk like someone with a purpose."},
    {"I only follow the corridor.", nullptr},
    {"It leads to me. Nowhere else.", nullptr},
    {"Then I suppose I found you.", "You did. Whether that is good is another matter."},
    {"Who are you?", nullptr},
    {"A guest of this house, like you.", nullptr},
    {"Guests do not usually guard the door.", "I am not guarding it. I am sitting in it."},
    {"Then please move aside.", nullptr},
    {"Not before we have talked.", nullptr},
    {"About what?", "About why anyone would come this far."},
    {"Curiosity, mostly.", nullptr},
    {"Curiosity is a fine reason.", nullptr},
    {"I am glad you approve.", "I did not say I approve."},
    {"Then what do you want?", nullptr},
    {"A proper challenge.", nullptr},
    {"I thought you might say that.", "The music has changed."},
    {"It always does before a fight.", nullptr},
    {"Then let us not keep it waiting.", nullptr},
    {nullptr, nullptr},
    {"Very well.", nullptr},
    {"That was a good match.", nullptr},
    {"I am still catching my breath.", "So am I, to be honest."},
    {"Will you let me pass now?", nullptr},
    {"The door was never locked.", nullptr},
    {"Then why all this?", "Because it was fun."},
    {"I cannot argue with that.", nullptr},
    {"Come again some time.", nullptr},
    {"Maybe when I have rested.", "This corridor again."},
    {"It feels longer than before.", nullptr},
    {"Someone is waiting at the end of it.", nullptr},
    {"I can hear a bell.", "Or perhaps a clock."},
    {"So you finally came.", nullptr},
    {"I was told to expect nobody.", nullptr},
    {"Then I am nobody in particular.", "You walk like someone with a purpose."},
    {"I only follow the corridor.", nullptr},
    {"It leads to me. Nowhere else.", nullptr},
    {"Then I suppose I found you.", "You did. Whether that is good is another matter."},
    {"Who are you?", nullptr},
    {"A guest of this house, like you.", nullptr},
    {"Guests do not usually guard the door.", "I am not guarding it. I am sitting in it."},
    {"Then please move aside.", nullptr},
    {"Not before we have talked.", nullptr},
    {"About what?", "About why anyone would come this far."},
    {"Curiosity, mostly.", nullptr},
    {"Curiosity is a fine reason.", nullptr},
    {nullptr, nullptr},
};

const Conversation kMidConversations[3] = {
    {kMidARows, kMidATexts, 5},
    {kMidBRows, kMidBTexts, 5},
    {kMidCRows, kMidCTexts, 5},
};
const Conversation kConversations[3] = {
    {kTalkARows, kTalkATexts, 59},
    {kTalkBRows, kTalkBTexts, 55},
    {kTalkCRows, kTalkCTexts, 67},
};

// Slots 2 to 4 are copies of the boss (scaled like the light boss model);
// slots 150 to 198 stay free.
constexpr EnemyRun kRuns[] = {
    {2, 4, nullptr, false, 0.1f, 3, 32, nullptr, kNoOpacity, EnemyScale::LightModelOnly, true},
    {5, 84, "Model/fairy/B.mv1", true, 0.1f, 4, 32, nullptr},
    {85, 114, "Model/fairy/R.mv1", true, 0.1f, 5, 32, nullptr},
    {115, 124, "Model/fairy/K.mv1", true, 0.1f, 6, 32, nullptr},
    {125, 129, "Model/Other/book_g2.mv1", true, 4.0f, 7, 64, nullptr},
    {130, 144, "Model/Other/book_p.mv1", true, 4.0f, 8, 64, nullptr},
    {145, 149, nullptr, false, 0.0f, 9, 64, "image/enemy/MC6.png"},
};

// The corridor (0-2), the spell overlay image (3), the fog and clear colour,
// then the midboss's spell domes (27-29). No arena model.
constexpr Vector3 kHalfTurn = {0.0f, kPi, 0.0f};
// The three corridor pieces and the three spell domes each sit at z 826, 0 and -826. A row without
// a file carries 0 or 27, the first slot of its set, in the field where a row with a file has -1.
constexpr PlacedModel kDecor[] = {
    {"Dome/norwen/corridor.mv1", -1, {0.7f, 0.7f, 0.7f}, {0.0f, 0.0f, 826.0f}, kHalfTurn, "SPR"},
    {nullptr, 0, {0.7f, 0.7f, 0.7f}, {0.0f, 0.0f, 0.0f}, kHalfTurn, "SPR"},
    {nullptr, 0, {0.7f, 0.7f, 0.7f}, {0.0f, 0.0f, -826.0f}, kHalfTurn, "SPR"},
    {"Dome/Ilvane/spell.png", -1, {}, {}, {}, "", kRowSlot, DecorSource::Image},
    {nullptr, -1, {}, {}, {}, "", kFogSlot},
    {"Dome/verdra/SpellDome.mv1", -1, {1.6f, 1.6f, 1.6f}, {0.0f, 0.0f, 826.0f}, {}, "SP", 27},
    {nullptr, 27, {1.6f, 1.6f, 1.6f}, {0.0f, 0.0f, 0.0f}, {}, "SP", 28},
    {nullptr, 27, {1.6f, 1.6f, 1.6f}, {0.0f, 0.0f, -826.0f}, {}, "SP", 29},
};

}  // namespace

// One entry covers the corridor slots 0 to 2 and one covers the domes 27 to 29. 2478 is 3 × 826,
// the span of three pieces spaced 826 apart, and 1239 is half of that.
constexpr DecorScroll kDecorScrolls[] = {{0, 2, 1239.0f, 2478.0f}, {27, 29, 1239.0f, 2478.0f}};

// In C++ a const object at namespace scope has internal linkage unless it is declared extern. This
// declaration gives kExtraContent external linkage so other files can name it.
extern const StageContent kExtraContent;
// Designated initializers must follow the member order of StageContent. groupCount, nameCount,
// slotCount, runCount and decorCount are taken from their arrays. faceFileCount (5, the size of
// kFaces) and decorScrollCount (2, the size of kDecorScrolls) are literals that must be changed by
// hand. normalBackground and fogColour hold the same colour.
const StageContent kExtraContent = {
    .order = kOrder,
    .mass = 28.0f,
    .bossModelFull = "Model/Ilvane/md.pmd",
    .bossModelLow = "Model/Ilvane/low/md.mv1",
    .alwaysLow = false,
    .groups = kGroups,
    .groupCount = static_cast<int>(std::size(kGroups)),
    .portrait = "image/verdra.png",  // the midboss's; the road routine puts the boss's on later
    .stageMusic = "Bgm/stage7.mp3",
    .bossMusic = "Bgm/boss7.mp3",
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
    .stageCaption = "Road theme: The Corridor Once More",
    .bossCaption = "Boss theme: Lantern at the Door",
    .title = "ＥＸＴＲＡ ＳＴＡＧＥ",
    .logo = "image/stagelogo/extra_stage.png",
    .speakerTitle = "Guest Who Never Left",
    .speakerName = "Ilvane Rookwood",
    .conversations = kConversations,
    .midbossConversations = kMidConversations,
    .runs = kRuns,
    .runCount = static_cast<int>(std::size(kRuns)),
    .arena = nullptr,
    .decor = kDecor,
    .decorCount = static_cast<int>(std::size(kDecor)),
    .decorExtra = nullptr,
    .normalBackground = {72, 49, 47},
    .spellBackground = {0, 0, 0},
    .spellTint = {1.0f, 1.0f, 1.0f, 1.0f},
    .setsColours = true,
    .setsFog = true,
    .setsClearColour = true,
    .fogColour = {72, 49, 47},
    .midbossModelFull = "Model/BlueVerdra/md.pmd",
    .midbossModelLow = "Model/BlueVerdra/low/md.mv1",
    .faceFiles = kFaces,
    .faceFileCount = 5,
    .decorScrolls = kDecorScrolls,
    .decorScrollCount = 2,
    .stillEffectSprite = 1,
};
