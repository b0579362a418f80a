// The GameState: the one record that carries a play from the title shell
// through every stage (the kind of play, the stage's counters and attack
// state, the attack tables and texts of the content loader, the stage's kit
// handles, the two dialogue tables and the stage colours). It lives in memory
// only. Handle fields are KitHandles and hold -1 while unused; text fields
// hold code page 932 bytes within their byte bounds (see SetRecordText).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/kit_model.h"
#include "platform/kit_text_encoding.h"
#include "platform/kit_types.h"

inline constexpr int kDialogueEntries = 100;
inline constexpr std::size_t kDialogueLineSize = 128;
inline constexpr std::size_t kDialogueNameSize = 64;

// One conversation. Faces are the addresses of handle fields of the GameState
// (playerFaces, bossFaces), so an entry shows whatever image that field holds
// when it is drawn; nullptr means no face. Because of these addresses the
// process's one GameState stays where it is: a copy would still point into
// the original.
struct DialogueTable {
  std::int32_t line;                         // the entry shown, 0 to 99
  std::int32_t timer;                        // frames since the last advance, counting up to 10
  std::int32_t rightMode[kDialogueEntries];  // PortraitMode of the right portrait
  std::int32_t leftMode[kDialogueEntries];   // PortraitMode of the left portrait
  std::int32_t nameFlag;                     // 2: speaker title and name shown
  const KitHandle* rightFace[kDialogueEntries];
  const KitHandle* leftFace[kDialogueEntries];
  std::int32_t boxState;         // BoxState: 2 opening, 1 open, 3 closing
  const KitHandle* windowImage;  // the GameState's windowImage field
  KitHandle font;
  char title[kDialogueNameSize];  // speaker's title line
  char name[kDialogueNameSize];   // speaker's name
  char lines[kDialogueEntries][2][kDialogueLineSize];
  // How many entries (from 0) the stage's content loader wrote; 0 when the
  // stage loaded no conversation. The scenes never wait on a line past them.
  std::int32_t entryCount;
};

// PortraitMode values.
inline constexpr int kPortraitNone = 0;
inline constexpr int kPortraitShown = 1;
inline constexpr int kPortraitSlideIn = 2;
inline constexpr int kPortraitSlideOut = 3;
inline constexpr int kPortraitDimmed = 4;

// BoxState values.
inline constexpr int kBoxOpen = 1;
inline constexpr int kBoxOpening = 2;
inline constexpr int kBoxClosing = 3;

// Boss slots 0 to 20 and midboss slots 0 to 5 of the attack tables; the
// tables are indexed as one run of 27 entries (see AttackTimeEntry).
inline constexpr int kBossSlots = 21;
inline constexpr int kMidbossSlots = 6;
inline constexpr int kAttackTableEntries = kBossSlots + kMidbossSlots;
inline constexpr std::size_t kPhaseNameSize = 80;

inline constexpr int kStageModelCount = 30;
inline constexpr int kPhantasmModelCount = 11;
// The decor models as one run: stageModels 0-29, then phantasmModels as 30-40.
inline constexpr int kDecorModelCount = kStageModelCount + kPhantasmModelCount;
// Entries of phantasmModels.
inline constexpr int kPhantasmDomeFirst = 0;  // eight alternative domes, 0-7
inline constexpr int kPhantasmDomeCount = 8;
inline constexpr int kGapModel = 8;
inline constexpr int kNightDome = 9;
inline constexpr int kLightModel = 10;

// PlayMode: -1 a game, -2 a stage practice, -(card) - 3 a spell practice,
// 0 to 11 the playback of that replay slot. Negative = live play.
inline constexpr int kPlayGame = -1;
inline constexpr int kPlayStagePractice = -2;
constexpr int SpellPracticePlayMode(int card) { return -card - 3; }

// GameOutcome.
inline constexpr int kOutcomeRunning = 0;
inline constexpr int kOutcomeTitle = 1;
inline constexpr int kOutcomeCleared = 3;
inline constexpr int kOutcomeGameOver = 4;

// StageSection.
inline constexpr int kSectionFirstRoad = 0;
inline constexpr int kSectionMidboss = -1;
inline constexpr int kSectionSecondRoad = 1;
inline constexpr int kSectionBoss = -2;

struct GameState {
  std::int32_t playMode;
  std::int32_t modelQuality;  // 0 MMD models, 1 low-polygon models
  std::int32_t difficulty;    // 0-3, 4 the Extra and Phantasm level
  std::int32_t stageIndex;    // 0-5 stages 1-6, 6 Extra, 7 Phantasm, 8 tutorial
  std::int32_t playerIndex;   // 0-5
  std::int32_t stageSeed;
  std::int32_t stageStartScore;
  KitHandle ballModel;
  std::int32_t score;
  std::int32_t previousScore;
  std::int32_t startLives;
  std::int32_t bombs;
  std::int32_t continuesUsed;
  std::int32_t sectionFrame;
  float moveSpeedFactor;
  std::int32_t pointItems;
  std::int32_t power;  // 0 to 128
  std::uint8_t attackActive;
  std::int32_t attackCheckHold;
  std::int32_t dialogueAutoAdvance;
  std::int32_t allowDuringSuspend;
  std::int32_t shotCycleTimer;
  std::int32_t section;  // StageSection
  std::int32_t lastFrameTime;
  std::int32_t gameOutcome;
  std::int32_t shotFlag;
  std::int32_t attackTimeLeft;
  std::int32_t lifeBarsLeft;
  std::int32_t spellBonusValid;
  std::int32_t graze;
  std::int32_t spellBannerTimer;
  std::int32_t bombBannerTimer;
  KitHandle enemyAuraImage;
  std::int32_t fullPowerTimer;
  std::int32_t menuCursor;
  KitHandle wallModels[3];
  KitHandle scoreImage;
  KitHandle windowImage;
  KitHandle catchImage;
  KitHandle lockImage;
  KitHandle playerFaces[6];
  KitHandle bossFaces[14];
  std::int32_t spellResultTimer;
  std::int32_t spellResultBonus;
  std::int32_t spellResultCancel;
  std::int32_t frameIndex;
  std::int32_t keyRepeatDelay;
  std::int32_t cheatFlag;
  KitHandle bannerFonts[10];
  KitHandle popFont20;
  KitHandle font14;
  KitHandle popFont14;
  std::int32_t bossAttackTime[kBossSlots];
  std::int32_t midbossAttackTime[kMidbossSlots];
  std::int32_t bossAttackLife[kBossSlots];
  std::int32_t midbossAttackLife[kMidbossSlots];
  std::int32_t sequencePos;
  std::int32_t barStartPos;
  std::int32_t bossSequence[kBossSlots];
  std::int32_t midbossSequence[kMidbossSlots];
  std::int32_t seVolume;
  std::int32_t bgmVolume;
  std::int32_t padWord;
  std::int32_t livePadWord;
  std::int32_t extraWord;
  std::int32_t liveExtraWord;
  std::int32_t viewerLockHeld;
  std::int32_t zoomHeld;
  std::int32_t lockHeld;
  std::int32_t dialogueKeyLatch;
  std::int32_t viewerZoomHeld;
  KitHandle stageBgm;
  KitHandle bossBgm;
  KitHandle bossBgm2;
  KitHandle replayPanelImages[6];
  KitHandle replayPanelOnImages[6];
  KitHandle spellImage;
  KitHandle bombImage;
  std::int32_t spellNameWidth;
  std::int32_t bombNameWidth;
  std::int32_t freeze;
  std::int32_t tickCounter;
  std::int32_t frameStop;
  std::int32_t dropIndex;
  std::int32_t dropCounter;
  // PlayerLayer of eye passes 0 and 1, then WorldLayer of eye passes 0 and 1.
  KitHandle renderScreens[4];
  KitHandle stereoImages[2];
  std::int32_t hitCounter;
  std::int32_t forcedSkip;
  std::int32_t playerOpacity;
  float shotDamage[40];
  KitHandle playerImageA;
  std::int32_t currentSpellCard;
  KitHandle playerImageB;
  KitHandle defaultFont;
  float aimAngle;
  Vector3 bombOrigin;
  Vector3 aimDirection;
  Vector3 cameraVector;  // the camera's up vector
  char stageTitle[32];
  KitHandle stageLogoImage;
  char stageSongCaption[160];
  char bossSongCaption[160];
  char bossSongCaption2[160];
  char bombName[40];
  char bossAttackNames[kBossSlots][kPhaseNameSize];
  char midbossAttackNames[kMidbossSlots][kPhaseNameSize];
  KitHandle controlPanelImages[11];
  KitHandle controlPanelOnImages[11];
  KitHandle controlPanelS;
  ModelHitResult modelHitResult;
  KitHandle arenaModel;
  KitHandle stageModels[kStageModelCount];
  KitHandle phantasmModels[kPhantasmModelCount];
  // What the game has set on the decor models (numbered as DecorModelSlot
  // numbers them), kept here so a script reads back what it set whether or
  // not the model loaded (objects/model_visibility.h).
  std::uint8_t decorShown[kDecorModelCount];
  float decorOpacity[kDecorModelCount];
  DialogueTable bossDialogue;
  DialogueTable midbossDialogue;
  ColorF spellTint;
  std::int16_t normalBackground[3];
  std::int16_t spellBackground[3];
};

// Clears the record for the process's start: every number, text and table
// 0 (texts empty), every handle field -1 (the dialogue tables' fonts too) and
// every face and window reference of the dialogue tables nullptr. The decor
// models' state is that of no model: hidden, opacity 0. Returns gs.
GameState& ResetGameState(GameState& gs);

// Entry `entry` (0-26) of the attack tables read as one run: boss slots 0-20,
// then midboss slots 0-5 (so the stage 4 boss's slot 21 is midboss slot 0).
// nullptr outside 0-26.
std::int32_t* AttackTimeEntry(GameState& gs, int entry);
std::int32_t* AttackLifeEntry(GameState& gs, int entry);
// Row `entry` (0-26) of the phase names, 80 bytes; nullptr outside 0-26.
char* AttackNameEntry(GameState& gs, int entry);
// Decor model `index` (0-40): stageModels 0-29, then phantasmModels.
// nullptr outside 0-40.
KitHandle* DecorModelSlot(GameState& gs, int index);

// Copies a UTF-8 literal into a text field as code page 932, within the
// field's byte bound, never splitting a double-byte character. Returns the
// number of bytes stored.
template <std::size_t N>
std::size_t SetRecordText(char (&field)[N], std::string_view utf8) {
  return CopyUtf8AsCp932(field, N, utf8);
}
