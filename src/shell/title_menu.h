// The title menu: the state machine the title loop runs once per displayed
// frame (the title screen with its animated logo, the top menu, the
// selection screens of a game and a practice, the replay list, the
// spell-card list and the option pages), its resources and its drawing.
#pragma once

#include <cstdint>

#include "core/save_files.h"
#include "core/save_records.h"
#include "platform/kit_keys.h"
#include "platform/kit_types.h"
#include "shell/menu_delay.h"

// Screens of the title menu.
enum MenuScreen : int {
  kScreenTitle = 0,
  kScreenPracticeStage = 1,
  kScreenGameDifficulty = 2,
  kScreenGameCharacter = 3,
  kScreenPracticeDifficulty = 4,
  kScreenPracticeCharacter = 5,
  kScreenReplayList = 6,
  kScreenReplayStages = 7,
  kScreenShotType = 8,
  kScreenOptions = 10,
  kScreenKeyConfig = 11,
  kScreenReplayOptions = 12,
  kScreenSpellList = 13,
  kScreenSpellNextPage = 14,
  kScreenSpellPreviousPage = 15,
  kScreenVisualOptions = 16,
  kScreenAdvancedOptions = 17,
};

// Launch kinds requested by the menu.
enum LaunchKind : int {
  kLaunchNone = 0,
  kLaunchGame = 1,
  kLaunchStagePractice = 2,
  kLaunchPlayback = 3,
  kLaunchSpellPractice = 4,
};

// Pad bits the menus read (fixed, independent of the bindings): the
// directions of kit_keys.h, confirm and cancel.
inline constexpr int kPadDirections = 0x0F;
inline constexpr int kPadConfirm = 0x10;
inline constexpr int kPadCancel = 0x20;

// Input delays in units of 10 ms.
inline constexpr int kDelayFirstMove = 20;
inline constexpr int kDelayHeldMove = 5;
inline constexpr int kDelayConfirm = 15;
inline constexpr int kDelayTopChoice = 25;

inline constexpr float kFadeIdle = -11.0f;
inline constexpr float kFadeStart = -10.0f;

struct TitleMenu {
  int screen = kScreenTitle;
  int previousScreen = kScreenTitle;
  float fadeValue = kFadeIdle;
  int fadeTarget = kScreenTitle;
  int launchKind = kLaunchNone;
  bool quitRequested = false;
  int titleCounter = 0;  // 0..80
  int passCounter = 0;
  int topItem = 0;                // top-menu cursor; 0 game, 1 Extra Start, 2 practice for the selection screens
  int stageCursor = 0;            // practice stage, recorded stage, options row, spell list's character page
  int cursor = 0;                 // difficulty, replay slot, sub-page row, spell list's difficulty column
  int player = 0;                 // player index 0..5 being chosen
  int slideDirection = 0;         // the character picture's slide direction
  int cardCursor = 0;             // spell list: the chosen card 0..76
  int cardFirstRow = 0;           // spell list: the first card shown
  int inputDelay = 0;             // units of 10 ms
  bool heldFlag = false;          // a direction was held on the previous logic pass
  bool settingsNotSaved = false;  // the last change on an option page could not be written
  MenuDelay delay;
  // The screen that tells the player "Score.dat" was not written (-1 none).
  int recordsNotSavedScreen = -1;
  // Slide positions.
  int logoX = 360;
  int itemsX = 900;
  int optionLabelX = -260;
  int optionValueX = -290;
  int optionRowsY = 100;
  int keyConfigX = -300;
  int replayOptionX = -400;
  int visualX = -400;
  int advancedX = -400;
  int replayListX = 800;
  int difficultyX = 1400;
  int playerTitleY = -100;
  int shotTitleY = -100;
  int pictureSplit = 325;
  int cardListX = 50;
};

// The title's images (47) and its two pop fonts. -1 where missing.
inline constexpr int kTitleItemCount = 8;
struct TitleImages {
  KitHandle title;
  KitHandle menu;
  KitHandle menu2;
  KitHandle box;
  KitHandle check;
  KitHandle now1;
  KitHandle now2;
  KitHandle logo[6];  // Qi, Rel, Vas, Dun, Mor, 3D
  KitHandle window;
  KitHandle eng;
  KitHandle items[kTitleItemCount];
  KitHandle itemsOn[kTitleItemCount];
  KitHandle characters[3];
  KitHandle levels[6];
  KitHandle clearMarks[6];
  KitHandle s;
  KitHandle font24;
  KitHandle font14;
};
inline constexpr int kTitleImageCount = 47;

struct TitleSounds {
  KitHandle confirm = kNoHandle;  // "Se/A.wav"
  KitHandle cancel = kNoHandle;   // "Se/B.wav"
  KitHandle shift = kNoHandle;    // "Se/shift.wav"
  KitHandle music = kNoHandle;    // "Bgm/title.mp3"
};

// Everything the menu's logic and drawing work on.
struct TitleContext {
  TitleMenu* menu;
  ConfigRecord* config;  // the live settings
  ScoreBlock* score;     // the live progress
  const ReplayList* replays;
  int replayCount;
  TitleImages* images;
  const TitleSounds* sounds;
};

// The image paths in load order, and loading them with the fonts (at
// start-up, after every run and after a change of the screen mode).
extern const char* const kTitleImagePaths[kTitleImageCount];
void LoadTitleResources(TitleImages& images);
// Every handle -1.
void ClearTitleResources(TitleImages& images);

// Sounds of the menus.
void PlayConfirm(const TitleContext& ctx);
void PlayCancel(const TitleContext& ctx);
void PlayShift(const TitleContext& ctx);

// Starts a fade to `target` (the screen switches at the darkest pass).
void StartFade(TitleMenu& menu, int target);
// One step of the fade: moves the value and sets the draw brightness.
void StepFade(TitleMenu& menu);
// A cursor move's delay: 20 after the first move, 5 while held.
void SetMoveDelay(TitleMenu& menu);

// The slide animations of one pass (before the launch check).
void StepTitleSlides(TitleMenu& menu);
// The title animation counter of one pass.
void StepTitleCounter(TitleMenu& menu);
// The screen logic of one pass with the pass's pad word (0 while a fade
// runs): dispatches to the title screens and the option pages.
void TitleScreenLogic(const TitleContext& ctx, int pad);
// Draws the current screen (after the target was cleared).
void DrawTitleMenu(const TitleContext& ctx);
// After a run of kind 1-3: back on the title screen with the slide
// positions at their start values (except the visual and advanced pages').
void ReturnToTitleScreen(TitleMenu& menu);
// Once per pass, after the logic: a failed write of "Score.dat" not yet
// told (in play, at a practice's high score, at the all-clear message) is
// told on the screen now shown, which keeps the line until the player
// leaves it.
void TakeRecordsNotSavedNotice(TitleMenu& menu);

// The title screens' logic (screens 0-8 and 13-15), called by
// TitleScreenLogic.
void TitleTopLogic(const TitleContext& ctx, int pad);
void DifficultyLogic(const TitleContext& ctx, int pad);
void CharacterLogic(const TitleContext& ctx, int pad);
void ShotTypeLogic(const TitleContext& ctx, int pad);
void PracticeStageLogic(const TitleContext& ctx, int pad);
void ReplayListLogic(const TitleContext& ctx, int pad);
void ReplayStagesLogic(const TitleContext& ctx, int pad);
void SpellListLogic(const TitleContext& ctx, int pad);
void SpellPageSlide(const TitleContext& ctx);

// Rows of the practice stage list for a player and difficulty: stage
// indexes 0 to HighestStage, at most 5 (4 on Easy). At least one row.
int PracticeStageRows(const ScoreBlock& score, int player, int difficulty);
// Whether a character (0 A, 1 B, 2 C) may be chosen on the level picked
// (topItem 1 = the Extra level).
bool CharacterSelectable(const ScoreBlock& score, int character, bool extraLevel);
// Whether a player (0-5) has a no-continue clear.
bool HasNoContinueClear(const ScoreBlock& score, int player);

// Every element of the game cleared: the three unlocks, all six no-continue
// clears, all 36 clear flags, and every existing card seen and captured by
// every player at every difficulty (and no flag on a card that does not
// exist there).
bool IsEverythingCleared(const ScoreBlock& score);
// The fourteen lines of the all-clear message as seven two-line message
// screens.
void ShowAllClearMessage();
// Our own texts of the message, UTF-8, in order.
extern const char* const kAllClearLines[14];

// Texts the Parts leave to us: the six player names of the spell-card
// list's character pages and the twelve shot-type caption lines (the shot's
// name, then its bomb's, for players 0-5).
extern const char* const kSpellPageNames[kPlayerCount];
extern const char* const kShotCaptions[kPlayerCount][2];
