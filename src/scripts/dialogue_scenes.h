// The conversation scenes of the fights, as three families: the boss entry
// (the boss appears, the music cross-fades, the box closes and the first
// attack is armed), the midboss entry and the after-defeat scene (the boss
// leaves, the conversation goes on, the fight ends). Each scene watches the
// conversation's line L and timer T as they stand at the start of its call:
// the dialogue display sees a line's first frame with T = 2 and its ninth
// and later frames with T = 10. A member of a family is a row of lines per
// player group (0: players 0 and 1, 1: 2 and 3, 2: 4 and 5) and a few
// differences; the members themselves are in dialogue_scenes_tables.cpp.
#pragma once

#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "scripts/stage_script.h"

struct DialogueTable;
struct GameState;

// A line number for each player group.
struct GroupLines {
  int byGroup[3];
};

// The player group of a player index: 0 for 0 and 1, 1 for 2 and 3, 2 above.
int SceneGroup(int playerIndex);

// The line a scene closes on: `line`, or the conversation's last entry when
// the loaded conversation is shorter, so a scene never waits on an entry the
// conversation does not have.
int ClosingLine(const DialogueTable& table, int line);

// Whether an after-defeat scene, past its start, is on its closing line:
// ClosingLine of `closingLine`, or any later line. A conversation that ends
// before the scene's first line (the one after the entry's closing line)
// caps the closing line below the lines the scene shows; the scene then
// closes on the line it is on rather than wait for a line already passed.
bool AfterDefeatClosing(const DialogueTable& table, int line, int closingLine);

// Differences of a boss entry from the family's first member.
enum BossEntryTraits : unsigned {
  kReturnAfterAppearance = 1u << 0,  // nothing else runs in the appearance frame
  kKiraOnAppearance = 1u << 1,       // sound `kira` after the player's move target
  kMusicStartsFirst = 1u << 2,       // boss music started before the volumes are set
  kCaptionWithMusicStop = 1u << 3,   // caption restarts with the stop of the road music, not at arming
  kArmingClearsBox = 1u << 4,        // the arming also sets boxState := 0
  kLargeSprite = 1u << 5,            // EffectSprite 4 (size 80) on the boss after the sparkles
  kSingleLargeSprite = 1u << 6,      // only EffectSprite 0 (size 80) on the boss, no sparkles
};

struct BossEntryScene {
  GroupLines appearance;
  GroupLines music;
  GroupLines closing;
  int lifeBars;
  unsigned traits;
};

void RunBossEntry(const BossEntryScene& scene, GameState& state, Actor* actors, EffectSprite* sprites,
                  const SoundSet& sounds);

// The midboss entries of stages 5, 6 and the Extra stage: appearance on line
// 0 of every group while the midboss is hidden, closing on one line.
struct MidbossEntryScene {
  int closingLine;
  int lifeBars;
  bool kira;          // sound `kira` on appearance
  bool sparkles;      // sprites 0-3 sparkle and sprite 4 (size 80) sits on the midboss
  bool secondModel;   // Actor 199's model is shown with the midboss's
  bool targetHidden;  // gTargetHiddenActors := 1 on appearance
};

void RunMidbossEntry(const MidbossEntryScene& scene, GameState& state, Actor* actors, EffectSprite* sprites,
                     const SoundSet& sounds);

// The boss after-defeat scenes of stages 1 to 5 and the Extra stage.
struct AfterDefeatScene {
  GroupLines closing;
  GroupLines closingOnEasy;  // difficulty 0
  bool endClearsBox;         // the end also sets boxState := 0
  bool endAimsAtPlayer;      // the end also sets Actor 1's LockTarget := 0
  bool startMovesTarget;     // the start also sends Actor 1's move target away
};

void RunAfterDefeat(const AfterDefeatScene& scene, GameState& state, Actor* actors, EffectSprite* sprites,
                    const SoundSet& sounds, StageWork& work);

// Parts of the families that the Phantasm stage's scenes share.
// The boss or midboss flies in from (-150, 150, -175) with `life`.
void PlaceArrivingFighter(Actor& fighter, float life);
// A further character walks in: position, life 1000, default physics, its
// move target, model shown.
void BringInCharacter(Actor& character, Vector3 position, Vector3 moveTarget);
// Arms slot `slot` of the fight from a finished entry scene: the hold
// released, the bar count, slot 1's time, the clock at -50, slot 1's life,
// the sequence at 0 and the conversation's timer at 0.
void ArmFromScene(GameState& state, Actor& fighter, Fight fight, int lifeBars, int slot);
// The start of an after-defeat scene: sound `clear`, the hold raised with the
// clock at 0, Actor 1 sent away and hidden, the player's lock-on dropped,
// the sparkles off, the box opened again on the next line.
void StartAfterDefeat(GameState& state, Actor* actors, EffectSprite* sprites, const SoundSet& sounds, StageWork& work);
// Cross-fades from one music track to another over a line: the old one falls
// to (10 - T) / 10 of the volume, the new one rises to T / 10.
void CrossFadeVolumes(const GameState& state, KitHandle from, KitHandle to, int t);
