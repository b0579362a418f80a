// A stage's content as plain data: what its loader runs, step by step and in
// the stage's own order (the steps L1-L12 are listed in stage/content_loader.h).
// Each stage's folder holds its content beside the scripts that use it; the
// loaders in stage/ fill the game's records from it.
#pragma once

#include <cstdint>

#include "objects/kept_groups.h"
#include "objects/play_records.h"
#include "platform/kit_types.h"
#include "scripts/figure_lines.h"

struct GameState;

enum class LoaderStep : std::uint8_t { L1 = 1, L2, L3, L4, L5, L6, L7, L8, L9, L10, L11, L12, End = 0 };

// "Keep" for a group's radius, draw scale or type: the player set-up's value
// stays.
inline constexpr float kKeepFloat = -1.0f;
inline constexpr int kKeepInt = -1;

// Player indexes 0-5 as bits; kAllPlayers: every player.
inline constexpr std::uint8_t kAllPlayers = 0x3F;
constexpr std::uint8_t PlayerBit(int player) { return static_cast<std::uint8_t>(1u << player); }

// The difficulties a row applies to: any, Easy and Normal (0-1), or Hard and
// above (2 and up).
enum class DifficultyBand : std::uint8_t { Any, EasyNormal, HardUp };

struct GroupGraphic {
  int group;
  const char* file;
  bool model;       // ModelLoad instead of LoadImageFile
  float radius;     // kKeepFloat: kept
  float drawScale;  // kKeepFloat: kept
  int type;         // kKeepInt: kept
  std::uint8_t players = kAllPlayers;
  DifficultyBand band = DifficultyBand::Any;
  // A group drawn with several graphics: the files of Bullets 1 to n-1, each
  // loaded the same way as `file` (Bullet 0).
  const char* const* moreFiles = nullptr;
  int moreCount = 0;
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

// How an enemy run's models are scaled: by `scale` on every axis (0:
// unscaled), by a random 0.10-0.30 per axis (drawn x, y, z per slot), or by
// `scale` only while the light models are in use (model quality 1).
enum class EnemyScale : std::uint8_t { Uniform, RandomPerAxis, LightModelOnly };

inline constexpr float kNoOpacity = -1.0f;

struct EnemyRun {
  int first;
  int last;
  const char* model;  // nullptr: no model (-2), `sprite` drawn instead
  bool cloneFirst;    // one load, clones for the rest of the run
  float scale;        // uniform scale; 0: unscaled
  int kind;
  int spriteSize;
  const char* sprite;          // image loaded per slot into portraitImage, or nullptr
  float opacity = kNoOpacity;  // SetModelOpacity after the scale, where given
  EnemyScale scaleRule = EnemyScale::Uniform;
  bool cloneBoss = false;  // every slot a CloneModel of Actor 1's model
};

// Where a decor row goes: kRowSlot the decor entry of the row's own index,
// kArenaSlot the arena model, 0-40 that decor entry (30-40 the phantasm
// models). A kFogSlot row sets the fog and clear colour (step L12) at that
// point of the decor.
inline constexpr int kRowSlot = -1;
inline constexpr int kArenaSlot = -2;
inline constexpr int kFogSlot = -3;

// What a decor row puts into its slot before its operations: a ModelLoad of
// `file` (or a clone, see cloneOf), a LoadImageFile of `file`, or nothing
// (the operations apply to what the slot holds).
enum class DecorSource : std::uint8_t { Model, Image, Keep };

// A model placed into the arena or a DecorModels entry. `ops` names the
// operations in their order: 'S' scale, 'P' place, 'R' turn, 'O' opacity.
struct PlacedModel {
  const char* file;
  int cloneOf;  // -1: ModelLoad of `file`; else CloneModel of that decor entry
  Vector3 scale;
  Vector3 position;
  Vector3 rotation;
  const char* ops;
  int slot = kRowSlot;
  DecorSource source = DecorSource::Model;
  float opacity = 1.0f;
};

inline constexpr int kLoopAsRoad = -2;

// A line figure drawn by the frame's scenery pass: its hook runs while the
// section is `section` (kAnySection: any), the boss's attack slot is `slot`
// (kAnySlot: any) and the section frame is at least `fromFrame`. The first
// row that holds draws; the others wait.
inline constexpr int kAnySection = -1000;
inline constexpr int kAnyFrame = -1000000;
struct FigureRow {
  int section;
  int slot;
  int fromFrame;
  FigureHook draw;
};

// A bullet group drawn apart from the common rules. kDrawStill: drawn
// unturned. kDrawFramesByIndex: record n shows animation frame n mod 4 until
// its age reaches its params[0], then frame 4. owner kAnyOwner: any Actor's
// group of that number.
inline constexpr std::uint8_t kDrawStill = 1;
inline constexpr std::uint8_t kDrawFramesByIndex = 2;
inline constexpr int kAnyOwner = -1;
struct GroupDrawRule {
  int owner;
  int group;
  std::uint8_t flags;
};

// Decor that scrolls toward the viewer on every unfrozen frame: entries
// first..last of stageModels move by +4 along z and jump back by `shift`
// once past `threshold`.
struct DecorScroll {
  int first;
  int last;
  float threshold;
  float shift;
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
  int loopStartMs;      // -1: none
  bool bossMusicFirst;  // the boss music is loaded before the road music
  // L5
  const PhaseNameRow* names;
  int nameCount;
  // L6
  const AttackSlotValues* slots;
  int slotCount;
  const SequenceByDifficulty* bossSequence;          // nullptr: not written
  const SequenceByDifficulty* bossSequenceByPlayer;  // 6 entries; overrides bossSequence
  const SequenceByDifficulty* midbossSequence;       // nullptr: not written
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
  // L1: a midboss of another character (Actor 199), loaded before the boss,
  // and a third character (Actor 198) for the players in `thirdPlayers`,
  // loaded after it; by model quality like the boss.
  const char* midbossModelFull = nullptr;
  const char* midbossModelLow = nullptr;
  const char* thirdModelFull = nullptr;
  const char* thirdModelLow = nullptr;
  std::uint8_t thirdPlayers = 0;
  // L4: a second boss track and the loop-back positions of the boss tracks
  // (kLoopAsRoad: the road music's loopStartMs).
  const char* bossMusic2 = nullptr;
  int bossLoopStartMs = kLoopAsRoad;
  int boss2LoopStartMs = -1;
  // L7: faces by file (bossFaces entry = index), after those of faceDirectory,
  // and the caption of the second boss track.
  const char* const* faceFiles = nullptr;
  int faceFileCount = 0;
  const char* bossCaption2 = nullptr;
  // The decor's scroll during play; decorStillForBoss: none in the boss section.
  const DecorScroll* decorScrolls = nullptr;
  int decorScrollCount = 0;
  bool decorStillForBoss = false;
  // The bullet groups that a miss's clearing and a bomb leave on the field.
  KeptGroups keptGroups;
  // Bullet groups drawn apart from the common rules, and the effect sprite
  // drawn unturned (-1: none).
  const GroupDrawRule* groupDrawRules = nullptr;
  int groupDrawRuleCount = 0;
  int stillEffectSprite = -1;
  // The line figures of the stage's attacks and roads.
  const FigureRow* figures = nullptr;
  int figureCount = 0;
};
