// Stage 1's content (stage index 0): the boss Lurra, her eighteen bullet
// groups, the fight tables, the three conversations, the fairy pool, and the
// meadow arena with its grass strips and trees.
#include <cstdint>

#include "core/game_state.h"
#include "objects/model_visibility.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "scripts/stage1/stage1_attacks.h"
#include "scripts/stage1/stage1_common.h"
#include "scripts/stage_content.h"

namespace {

// Short aliases so the kGroups rows fit on one line; a K or KI column takes kKeepFloat or kKeepInt
// instead of a number of its own.
constexpr float K = kKeepFloat;
constexpr int KI = kKeepInt;

// L11 is listed ahead of L10, and End closes the list.
constexpr LoaderStep kOrder[] = {LoaderStep::L1, LoaderStep::L2,  LoaderStep::L3,  LoaderStep::L4,
                                 LoaderStep::L5, LoaderStep::L6,  LoaderStep::L7,  LoaderStep::L8,
                                 LoaderStep::L9, LoaderStep::L11, LoaderStep::L10, LoaderStep::End};

// Eighteen rows, one per group id 0-17, matching groupCount below. Group 10 is the only model file
// and the only row with the flag set. The aim-line beams of boss slot 6 are spawned in that group.
constexpr GroupGraphic kGroups[] = {
    {0, "shot/normal/B.png", false, K, K, KI},         {1, "shot/normal/M.png", false, K, K, KI},
    {2, "shot/normal/R.png", false, K, K, KI},         {3, "shot/leaf/B.png", false, 3.5f, K, 1},
    {4, "shot/leaf/M.png", false, 3.5f, K, 1},         {5, "shot/leaf/R.png", false, 3.5f, K, 1},
    {6, "shot/leaf/Y.png", false, 3.5f, K, 1},         {7, "shot/plaster/W.png", false, 3.0f, 1.0f, KI},
    {8, "shot/plaster/M.png", false, 3.0f, 1.0f, KI},  {9, "shot/plaster/B.png", false, 3.0f, 1.0f, KI},
    {10, "shot/model/LB.mv1", true, 20.0f, 1.0f, 2},   {11, "shot/plaster/R.png", false, 3.0f, 1.0f, KI},
    {12, "shot/plaster/Y.png", false, 3.0f, 1.0f, KI}, {13, "shot/plaster/O.png", false, 3.0f, 1.0f, KI},
    {14, "shot/normal/Y.png", false, K, K, KI},        {15, "shot/normal/O.png", false, 3.5f, K, 1},
    {16, "shot/normal/V.png", false, K, K, KI},        {17, "shot/normal/Q.png", false, K, K, KI},
};

// The attack names and attack-table rows, read from the stage's attack table.
constexpr const auto& kNames = kPhaseNameRows<kStage1Attacks>;
// Both tables come from kStage1Attacks and are passed below as data pointer plus size, so their
// lengths follow the attack table with no count kept by hand.
constexpr const auto& kSlots = kAttackSlotValues<kStage1Attacks>;

// Each entry names a boss slot of kStage1Attacks: 1 and 6 open the two normal-attack pools, 5 and
// 10 are the spell cards, and 11 is the after-defeat talk. Slots 6 and 11 are written negative,
// and every sequence here ends in 0.
constexpr std::int32_t kBossSequence[] = {1, 5, -6, 10, -11, 0};
constexpr std::int32_t kMidbossShort[] = {1, 0};
// The long midboss run adds slot 2, the midboss spell card.
constexpr std::int32_t kMidbossLong[] = {1, 2, 0};
constexpr SequenceByDifficulty kBossSequences = {
    {kBossSequence, kBossSequence, kBossSequence, kBossSequence, kBossSequence}};
// The first two difficulty columns take the short run, so the midboss card is only fought from the
// third column on.
constexpr SequenceByDifficulty kMidbossSequences = {
    {kMidbossShort, kMidbossShort, kMidbossLong, kMidbossLong, kMidbossLong}};

// Right mode / left mode, boss face / player face, lines written.
constexpr DialogueRow kTalkA[] = {
    {0, 2, 0, 0, 1}, {0, 1, 0, 0, 2}, {0, 1, 0, 1, 2}, {0, 1, 0, 1, 1}, {0, 1, 0, 2, 2},
    {2, 4, 1, 2, 2}, {4, 1, 1, 1, 2}, {1, 4, 0, 1, 2}, {4, 1, 0, 0, 2}, {1, 4, 3, 0, 2},
    {4, 1, 3, 2, 2}, {1, 4, 2, 2, 1}, {4, 1, 2, 0, 1}, {1, 4, 2, 0, 1}, {4, 1, 2, 2, 2},
    {3, 3, 2, 2, 0}, {0, 2, 0, 3, 1}, {0, 1, 0, 3, 1}, {0, 3, 0, 3, 0},
};
// Fourteen rows, paired row by row with kTextB. A lines value of 0, 1 or 2 matches how many of
// that text row's two entries are non-null.
constexpr DialogueRow kTalkB[] = {
    {0, 2, 0, 0, 1}, {0, 1, 0, 0, 2}, {0, 1, 0, 1, 1}, {0, 1, 0, 1, 1}, {2, 4, 3, 1, 1},
    {4, 1, 3, 2, 1}, {1, 4, 0, 2, 1}, {4, 1, 0, 0, 1}, {1, 4, 2, 0, 2}, {4, 1, 2, 2, 2},
    {3, 3, 0, 2, 0}, {0, 2, 0, 1, 1}, {0, 1, 0, 1, 1}, {0, 3, 0, 1, 0},
};
// Boss face values in all three talk tables stay within 0-3, below the faceCount of 4 set in
// kStage1Content.
constexpr DialogueRow kTalkC[] = {
    {0, 2, 0, 0, 2}, {0, 1, 0, 0, 2}, {0, 1, 0, 3, 2}, {2, 4, 0, 3, 1}, {4, 1, 0, 5, 1},
    {1, 4, 3, 5, 1}, {4, 1, 3, 0, 1}, {1, 4, 1, 0, 1}, {4, 1, 1, 3, 1}, {1, 4, 0, 3, 1},
    {4, 1, 0, 5, 1}, {3, 3, 0, 5, 0}, {0, 2, 0, 1, 1}, {0, 1, 0, 1, 1}, {0, 3, 0, 1, 0},
};

// The conversations' lines (our own texts). Rows without text hold nullptr.
const char* const kTextA[][2] = {
    {"A quiet meadow. Good place for a walk.", nullptr},
    {"The wind is picking up.", "Something is out there."},
    {"Those fairies were in a hurry.", "I wonder what set them off."},
    {"Let's keep going.", nullptr},
    {"Leaves are falling out of season.", "That is not normal."},
    {"You there. Stop.", "This meadow is closed today."},
    {"Closed? Since when?", "I have walked here for years."},
    {"Since this morning.", "The trees asked for some quiet."},
    {"Trees do not ask for things.", "Not usually."},
    {"These ones do.", "And I listen to them."},
    {"Then let me talk to them too.", "I will be brief."},
    {"They do not like visitors.", nullptr},
    {"I am not much of a visitor.", nullptr},
    {"Then show me what you are.", nullptr},
    {"Fine. One round.", "Then I pass."},
    {nullptr, nullptr},
    {"The leaves have settled.", nullptr},
    {"Onward, then.", nullptr},
    {nullptr, nullptr},
};
// Row k is the text of kTalkB row k, so the two arrays must gain or lose rows together.
const char* const kTextB[][2] = {
    {"The grass is taller than before.", nullptr},
    {"And the air smells of rain.", "A storm, perhaps."},
    {"No clouds, though.", nullptr},
    {"Odd.", nullptr},
    {"Turn back, traveller.", nullptr},
    {"I would rather not.", nullptr},
    {"Then you will have to get past me.", nullptr},
    {"That is usually how it goes.", nullptr},
    {"The meadow keeps its own hours.", "You came at the wrong one."},
    {"Then I will wait out the hour", "the quick way."},
    {nullptr, nullptr},
    {"Quiet again.", nullptr},
    {"Time to move on.", nullptr},
    {nullptr, nullptr},
};
// Row k belongs to kTalkC row k; the all-null rows line up with the rows whose lines value is 0.
const char* const kTextC[][2] = {
    {"What a bright morning.", "Perfect for a stroll."},
    {"Though the leaves seem restless.", "As if they expect someone."},
    {"Maybe they expect me.", "I did not send word."},
    {"You are late.", nullptr},
    {"Late for what?", nullptr},
    {"For the leaves. They fall at noon.", nullptr},
    {"It is barely morning.", nullptr},
    {"Not here. Here it is always noon.", nullptr},
    {"That explains the heat.", nullptr},
    {"Stand still and let them fall.", nullptr},
    {"I would rather dodge them.", nullptr},
    {nullptr, nullptr},
    {"The meadow is calm now.", nullptr},
    {"Let's see what lies ahead.", nullptr},
    {nullptr, nullptr},
};

// The counts 19, 14 and 15 are typed by hand and equal the row counts of each talk table and its
// text table. Adding a line means changing both arrays and this number.
const Conversation kConversations[3] = {
    {kTalkA, kTextA, 19},
    {kTalkB, kTextB, 14},
    {kTalkC, kTextC, 15},
};

// Two back-to-back ranges, 2-36 and 37-199, each with its own fairy model. runCount below must
// stay equal to the number of rows.
constexpr EnemyRun kRuns[] = {
    {2, 36, "Model/fairy/B.mv1", false, 0.1f, 3, 32, nullptr},
    {37, 199, "Model/fairy/R.mv1", false, 0.1f, 4, 32, nullptr},
};

constexpr PlacedModel kArena = {"Dome/lurra/dome.mv1", -1, {50.0f, 50.0f, 50.0f}, {}, {}, "S"};
// Three strips at the trees' height of -150, set 2000 apart along z at 2000, 0 and -2000. Only the
// first names a file. They fill decor entries 0-2, the range of the first kDecorScrolls row.
constexpr PlacedModel kGrass[] = {
    {"Dome/lurra/grass.mv1", -1, {2.0f, 2.0f, 2.0f}, {0.0f, -150.0f, 2000.0f}, {}, "PS"},
    {nullptr, 0, {2.0f, 2.0f, 2.0f}, {0.0f, -150.0f, 0.0f}, {}, "PS"},
    {nullptr, 0, {2.0f, 2.0f, 2.0f}, {0.0f, -150.0f, -2000.0f}, {}, "PS"},
};

// The trees: entry 3 is loaded, entries 4-29 are its copies; each is scaled,
// then placed and turned by random draws in the order x, z, angle. These
// draws happen before the restart seeds the generator.
void PlantTrees(GameState& state) {
  const Vector3 scale{1.5f, 1.5f, 1.5f};
  for (int k = 3; k < kStageModelCount; ++k) {
    // Only the first pass loads the file. Each later pass clones state.stageModels[3], so it needs
    // the k == 3 pass to have stored the loaded tree there.
    const KitHandle loaded = k == 3 ? ModelLoad("Dome/lurra/wood.mv1") : CloneModel(state.stageModels[3]);
    const KitHandle tree = *PutDecorModel(state, k, loaded);
    ScaleModel(tree, scale);
    // RePick draws one of three entries with RandomUpTo(2), so RandomUpTo(n) reaches n. That makes
    // x run from 150 to 450, z from 425 to 475 and angle from 0 to 64.
    const int x = RandomUpTo(300) + 150;
    const int z = RandomUpTo(50) + 425;
    const int angle = RandomUpTo(64);
    // Tree 3 and every even k stand on the +x side, and odd k from 5 on stand at -x: k = 4 right,
    // 5 left, 6 right.
    const int side = (k == 3 || k % 2 == 0) ? 1 : -1;
    // Each tree after 4 steps 36 back along z. k = 3 and 4 both get row 0, k = 5 gets 36 and k =
    // 29 gets 900, so with z in 425-475 the last tree lands between -475 and -425.
    const int row = k == 3 ? 0 : 36 * (k - 4);
    PlaceModel(tree, Vector3{static_cast<float>(side * x), -150.0f, static_cast<float>(z - row)});
    // An angle draw of 0-64 times pi/64 turns the tree about y by between 0 and pi.
    RotateModelEuler(tree, Vector3{0.0f, static_cast<float>(angle) * kPi / 64.0f, 0.0f});
  }
}

}  // namespace

// The first row spans the grass strips, decor entries 0-2; the second spans the trees PlantTrees
// puts at entries 3-29.
constexpr DecorScroll kDecorScrolls[] = {{0, 2, 1500.0f, 6000.0f}, {3, 29, 300.0f, 900.0f}};

// 6 is the boss slot whose aim lines DrawStage1AimLines reads from StageWork.
constexpr FigureRow kFigures[] = {{kAnySection, 6, kAnyFrame, DrawStage1AimLines}};

// A namespace-scope const has internal linkage in C++. This extern declaration gives the
// definition below external linkage, so other files can name it.
extern const StageContent kStage1Content;
// groupCount, runCount, decorCount, decorScrollCount and figureCount are plain numbers and must
// match the lengths of kGroups, kRuns, kGrass, kDecorScrolls and kFigures.
const StageContent kStage1Content = {
    .order = kOrder,
    .mass = 45.0f,
    .bossModelFull = "Model/Lurra/md.pmd",
    .bossModelLow = "Model/Lurra/low/md.mv1",
    .alwaysLow = false,
    .groups = kGroups,
    .groupCount = 18,
    .portrait = "image/lurra.png",
    .stageMusic = "Bgm/stage1.mp3",
    .bossMusic = "Bgm/boss1.mp3",
    .loopStartMs = 600,
    .names = kNames.data(),
    .nameCount = static_cast<int>(kNames.size()),
    .slots = kSlots.data(),
    .slotCount = static_cast<int>(kSlots.size()),
    .bossSequence = &kBossSequences,
    .bossSequenceByPlayer = nullptr,
    .midbossSequence = &kMidbossSequences,
    .faceDirectory = "Lurra",
    .faceCount = 4,
    .stageCaption = "Road theme: Meadow in the Morning",
    .bossCaption = "Boss theme: Falling Leaves",
    .title = "ＳＴＡＧＥ１",
    .logo = "image/stagelogo/stage1.png",
    .speakerTitle = "Keeper of the Meadow",
    .speakerName = "Lurra",
    .conversations = kConversations,
    .runs = kRuns,
    .runCount = 2,
    .arena = &kArena,
    .decor = kGrass,
    .decorCount = 3,
    .decorExtra = PlantTrees,
    .normalBackground = {0, 1, 22},
    .spellBackground = {0, 0, 0},
    .spellTint = {0.3f, 0.3f, 0.0f, 1.0f},
    .setsColours = true,
    .setsFog = false,
    .setsClearColour = false,
    .fogColour = {0, 0, 0},
    .decorScrolls = kDecorScrolls,
    .decorScrollCount = 2,
    .figures = kFigures,
    .figureCount = 1,
};
