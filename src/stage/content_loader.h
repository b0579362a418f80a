// The stage content loaders: one per stage index, each a table of the
// stage's values run through one engine in the stage's own order of steps.
//   L1 boss model, L2 bullet graphics, L3 portrait, L4 music, L5 attack
//   names, L6 attack tables, L7 faces and texts, L8 dialogue, L9 enemy pool,
//   L10 arena, decor and colours, L11 boss model hidden, L12 fog and clear
//   colour.
// A loader checks nothing: a file that cannot be loaded leaves -1 in its
// handle field and the stage still runs.
#pragma once

#include <cstdint>

#include "objects/play_records.h"
#include "platform/kit_types.h"

struct GameState;

enum class LoaderStep : std::uint8_t { L1 = 1, L2, L3, L4, L5, L6, L7, L8, L9, L10, L11, L12, End = 0 };

// "Keep" for a group's radius, draw scale or type: the player set-up's value
// stays.
inline constexpr float kKeepFloat = -1.0f;
inline constexpr int kKeepInt = -1;

struct GroupGraphic {
  int group;
  const char* file;
  bool model;        // ModelLoad instead of LoadImageFile
  float radius;      // kKeepFloat: kept
  float drawScale;   // kKeepFloat: kept
  int type;          // kKeepInt: kept
};

// One row of the attack names: table entry 0-26 (boss slots 0-20, then the
// midboss's) and either a text or a spell card whose name the row holds.
struct PhaseNameRow {
  int entry;
  const char* text;  // UTF-8; ignored when card >= 0
  int card;          // -1: the text
};

// The time (seconds) and life of table entry 0-26; kKeepInt leaves a value.
struct AttackSlotValues {
  int entry;
  int time;
  int life;
};

// A sequence per difficulty 0-4 (0-terminated lists).
struct SequenceByDifficulty {
  const std::int32_t* byDifficulty[5];
};

// One dialogue entry: right and left PortraitMode, right face (bossFaces
// entry) and left face (playerFaces entry), and how many of its two lines
// hold text (2 both, 1 the first, 0 none).
struct DialogueRow {
  std::int8_t rightMode;
  std::int8_t leftMode;
  std::int8_t rightFace;
  std::int8_t leftFace;
  std::int8_t lineCount;
};

struct Conversation {
  const DialogueRow* rows;
  const char* const (*texts)[2];  // UTF-8 lines per row
  int count;
};

struct EnemyRun {
  int first;
  int last;
  const char* model;  // nullptr: no model (-2), `sprite` drawn instead
  bool cloneFirst;    // one load, clones for the rest of the run
  float scale;        // uniform scale; 0: unscaled
  int kind;
  int spriteSize;
  const char* sprite;  // image loaded per slot into portraitImage, or nullptr
};

// A model placed into the arena or a DecorModels entry. `ops` names the
// operations in their order: 'S' scale, 'P' place, 'R' turn.
struct PlacedModel {
  const char* file;
  int cloneOf;  // -1: ModelLoad of `file`; else CloneModel of that decor entry
  Vector3 scale;
  Vector3 position;
  Vector3 rotation;
  const char* ops;
};

struct StageContent {
  const LoaderStep* order;  // the steps in the stage's order, ended by End
  // L1
  float mass;
  const char* bossModelFull;  // model quality 0, unscaled
  const char* bossModelLow;   // model quality 1, scaled by 0.1
  bool alwaysLow;             // the light model whatever the quality
  // L2
  const GroupGraphic* groups;
  int groupCount;
  // L3
  const char* portrait;
  // L4
  const char* stageMusic;
  const char* bossMusic;
  int loopStartMs;  // -1: none
  bool bossMusicFirst;  // the boss music is loaded before the road music
  // L5
  const PhaseNameRow* names;
  int nameCount;
  // L6
  const AttackSlotValues* slots;
  int slotCount;
  const SequenceByDifficulty* bossSequence;      // nullptr: not written
  const SequenceByDifficulty* bossSequenceByPlayer;  // 6 entries; overrides bossSequence
  const SequenceByDifficulty* midbossSequence;   // nullptr: not written
  // L7
  const char* faceDirectory;  // under "image/face/"
  int faceCount;
  const char* stageCaption;
  const char* bossCaption;
  const char* title;
  const char* logo;
  const char* speakerTitle;
  const char* speakerName;
  const char* midbossSpeakerTitle;  // the mid-stage table's, where a midboss is titled
  const char* midbossSpeakerName;
  // L8: one conversation per player group (0-1, 2-3, 4-5) for the boss table,
  // and likewise for the mid-stage table where the stage has one.
  const Conversation* conversations;
  const Conversation* midbossConversations;
  // L9
  const EnemyRun* runs;
  int runCount;
  // L10
  const PlacedModel* arena;
  const PlacedModel* decor;
  int decorCount;
  void (*decorExtra)(GameState& state);  // decor with random placement
  std::int16_t normalBackground[3];
  std::int16_t spellBackground[3];
  ColorF spellTint;
  bool setsColours;
  // L12
  bool setsFog;
  bool setsClearColour;
  std::int16_t fogColour[3];
};

// The content of stage index 0-8; nullptr for any other index.
const StageContent* StageContentOf(int stageIndex);
// Runs a content's steps in its order.
void RunContentLoader(const StageContent& content, GameState& state, Actor* actors);

// The loaders by stage index.
void LoadStage1Content(GameState& state, Actor* actors);
void LoadStage2Content(GameState& state, Actor* actors);
void LoadStage3Content(GameState& state, Actor* actors);
void LoadStage4Content(GameState& state, Actor* actors);
void LoadStage5Content(GameState& state, Actor* actors);
void LoadStage6Content(GameState& state, Actor* actors);
void LoadExtraContent(GameState& state, Actor* actors);
void LoadPhantasmContent(GameState& state, Actor* actors);
void LoadTutorialContent(GameState& state, Actor* actors);
// The loader of a stage index; none (nothing happens) outside 0-8.
void StageContentLoader(GameState& state, Actor* actors);

// The player group of a player index: 0 for 0-1, 1 for 2-3, 2 for 4 and up.
int PlayerGroup(int playerIndex);
