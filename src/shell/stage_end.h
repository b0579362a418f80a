// The parts of the in-game scene after a stage's frame loop: the clear
// bonus with its extend, the replay's stage records, the clear tally, the
// replay save dialog with the clear flags, and the run's ending sequence.
#pragma once

#include "core/save_files.h"
#include "core/save_records.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"

struct GameState;

// Steps 1-3 of the stage end: the clear bonus (unless back to the title)
// with its extend, and in live play the replay's stage records (a stage whose
// input does not fit the log, StageInputFitsLog, is recorded as not played).
void PayClearBonus(GameState& state, const ConfigRecord& stageConfig, const SoundSet& sounds, Actor* actors);
void RecordStageEnd(GameState& state, ReplayHeader& header, int firstIndex, const Actor* actors);

// The clear tally until confirm is down or the window closes.
void ClearTally(GameState& state, const ConfigRecord& stageConfig, const Actor* actors);

// The number of whole stages the replay holds when the run outgrew the input
// log (the stage that ended at `lastFrame` did not fit it; RecordStageEnd has
// recorded it as not played), else -1.
int ReplayStagesWhenCutShort(const ReplayHeader& header, int firstIndex, int lastFrame);

// Whether the run's replay save dialog opens after this stage end.
bool SaveDialogDue(const GameState& state);
// The modal dialog (with the clear flags). True when it asks for a retry.
// With `stagesWhenCutShort` 0 or more, its question says that the replay
// holds only that many stages (or none: it may still be saved, and is listed
// with no stage to play, as a run that scored nothing is). A save that fails brings the question back,
// saying so.
bool ReplaySaveDialog(GameState& state, ReplayHeader& header, const ReplayInputBuffer& buffer,
                      const ConfigRecord& stageConfig, const ReplayList& replays, int replayCount,
                      const SoundSet& sounds, int stagesWhenCutShort);

// Whether the stage being played is the last of its run: stage index 5 and
// above (stage 6, Extra, Phantasm), or 4 (stage 5) on Easy.
bool IsRunsLastStage(const GameState& state);
// Whether a game cleared its final stage and the ending sequence follows.
bool ClearedFinalStage(const GameState& state);
// The ending, the unlocks with their messages, the closing message and the
// staff roll.
void EndingSequence(GameState& state);
