// The tutorial's content (stage index 8): the light boss model, one bullet
// group, the lesson fight's tables, the shrine arena and the fairy pool. It
// loads no portrait, faces, dialogue or midboss.
#include "platform/kit_math.h"
#include "scripts/stage_content.h"
#include "scripts/tutorial/tutorial_attacks.h"

namespace {

constexpr LoaderStep kOrder[] = {LoaderStep::L1,  LoaderStep::L2, LoaderStep::L5, LoaderStep::L6, LoaderStep::L10,
                                 LoaderStep::L12, LoaderStep::L4, LoaderStep::L7, LoaderStep::L9, LoaderStep::End};

constexpr GroupGraphic kGroups[] = {{0, "shot/normal/R.png", false, kKeepFloat, kKeepFloat, kKeepInt}};

// The attack names and attack-table rows, read from the stage's attack table.
constexpr const auto& kNames = kPhaseNameRows<kTutorialAttacks>;
constexpr const auto& kSlots = kAttackSlotValues<kTutorialAttacks>;

constexpr std::int32_t kBossSequence[] = {1, 2, 0};
constexpr SequenceByDifficulty kBossSequences = {
    {kBossSequence, kBossSequence, kBossSequence, kBossSequence, kBossSequence}};

constexpr EnemyRun kRuns[] = {{2, 199, "Model/fairy/R.mv1", false, 0.1f, 3, 32, nullptr}};

constexpr PlacedModel kArena = {"Dome/tutorial/dome.mv1", -1,   {6.0f, 6.0f, 6.0f}, {0.0f, -600.0f, 0.0f},
                                {0.0f, kPi, 0.0f},        "SRP"};
constexpr PlacedModel kDecor[] = {
    {"Dome/tutorial/jinja.mv1", -1, {70.0f, 70.0f, 70.0f}, {250.0f, -150.0f, -50.0f}, {0.0f, kPi, 0.0f}, "SPR"},
    {"Dome/tutorial/grass.mv1", -1, {1.0f, 1.0f, 1.0f}, {0.0f, -150.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, "P"},
};

// The caption of the title music (our own text), shown for both tracks.
constexpr const char* kTitleCaption = "Theme of the title";

}  // namespace

extern const StageContent kTutorialContent;
const StageContent kTutorialContent = {
    .order = kOrder,
    .mass = 28.0f,
    .bossModelFull = "Model/Ilvane/low/md.mv1",
    .bossModelLow = "Model/Ilvane/low/md.mv1",
    .alwaysLow = true,
    .groups = kGroups,
    .groupCount = 1,
    .portrait = nullptr,
    .stageMusic = "Bgm/title.mp3",
    .bossMusic = nullptr,
    .loopStartMs = -1,
    .names = kNames.data(),
    .nameCount = static_cast<int>(kNames.size()),
    .slots = kSlots.data(),
    .slotCount = static_cast<int>(kSlots.size()),
    .bossSequence = &kBossSequences,
    .bossSequenceByPlayer = nullptr,
    .midbossSequence = nullptr,
    .faceDirectory = nullptr,
    .faceCount = 0,
    .stageCaption = kTitleCaption,
    .bossCaption = kTitleCaption,
    .title = "ＴＵＴＯＲＩＡＬ",
    .logo = "image/stagelogo/tutorial.png",
    .speakerTitle = nullptr,
    .speakerName = nullptr,
    .conversations = nullptr,
    .runs = kRuns,
    .runCount = 1,
    .arena = &kArena,
    .decor = kDecor,
    .decorCount = 2,
    .decorExtra = nullptr,
    .normalBackground = {201, 217, 230},
    .spellBackground = {201, 217, 230},
    .spellTint = {1.0f, 1.0f, 1.0f, 1.0f},
    .setsColours = true,
    .setsFog = true,
    .setsClearColour = true,
    .fogColour = {201, 217, 230},
};
