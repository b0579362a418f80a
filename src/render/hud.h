// The heads-up display of the play screen: the result texts, the panel with
// the boss's life bar, time, score and counters, the replay captions and key
// help, the tutorial page, the lock and catch reticles, the view texts and
// the miss flash. All in the 800 x 600 screen space; nothing here changes
// game state.
#pragma once

struct Actor;
struct CameraRecord;
struct ConfigRecord;
struct GameState;
struct StageWork;

// Texts under the caption rule show in live play always and in a replay only
// when the viewer's subtitle option is exactly 1.
bool CaptionRuleOn(const GameState& state, const ConfigRecord& liveConfig);

// The x of a result text that settles at `settledX`: from timer 31 up it
// slides in from the right, 20 pixels a frame.
int SlideInX(int timer, int settledX);
// Colour of the attack's seconds: red below 10, violet below 20, else blue.
int AttackTimeColour(int secondsLeft);
// "Tutorial", "Extra", "Phantasm" or the difficulty's name.
const char* LevelName(const GameState& state);
// The right edge of the boss life bar: the life of the running attack plus
// that of the attacks still to come in the bar, over the bar's whole life,
// across 600 pixels from x 120. False when the bar has no life at all.
bool LifeBarRight(const GameState& state, float bossLife, int* right);

// Frames per second measured over 50 frames; 0 until the first measurement.
// Called once per frame by the panel.
float FpsCounter();

// The result texts and the panel (call only under the caption rule).
void DrawResultsAndPanel(GameState& state, Actor* actors);
// The replay's camera caption and key help.
void DrawReplayCaptions(const GameState& state, const ConfigRecord& liveConfig, const CameraRecord& camera);
// The tutorial's page of text (stage index 8, while the page state is -2 or
// more).
void DrawTutorialPage(StageWork& work, const GameState& state);
// The lock reticle on the player's lock target, else the catch reticle on
// the caught Actor.
void DrawReticle(const GameState& state, Actor* actors, const CameraRecord& camera);
// Field of view and parallax (call only under the caption rule).
void DrawViewTexts(const ConfigRecord& liveConfig);
// The flash over the screen while the player is down.
void DrawMissFlash(Actor* actors);

// Line `line` (0-5) of tutorial page `page` (0-39), code page 932; "" out of
// range.
const char* TutorialPageLine(int page, int line);
inline constexpr int kTutorialPages = 40;
inline constexpr int kTutorialPageLines = 6;
