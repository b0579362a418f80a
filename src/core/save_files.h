// Reading and writing the game's own files, relative to the working
// directory, with the C library (never through the kit's asset file layer):
// "Config.dat", "Score.dat" and "Replay/rep%d.dat" (slots 0 to 11).
//
// Every write goes to "<path>.tmp" in the same directory and is renamed over
// the old file once it is complete and flushed, so a crash mid-write leaves
// the old file whole. Every read validates: a short file leaves the rest of
// the record as it was, out-of-range values are replaced by defaults, and a
// replay whose header fails the checks is never offered for playback.
#pragma once

#include <cstddef>

#include "core/save_records.h"

inline constexpr int kReplaySlots = 12;

// The process's one ScoreBlock, written by WriteScoreFile.
extern ScoreBlock gGlobalScoreBlock;

// The replay list of the title shell: the header of each slot, and whether
// the slot may be offered for playback. A slot whose file exists but whose
// header is short or fails the checks is listed as empty (not playable; its
// stage records all read as not played).
struct ReplayList {
  ReplayHeader headers[kReplaySlots];
  bool playable[kReplaySlots];
};

// Reads up to 220 bytes of "Config.dat" over the ConfigRecord and up to 5520
// bytes of "Score.dat" over the ScoreBlock; a missing file leaves its record
// untouched, a short one fills its leading bytes. Out-of-range values are
// brought back to their defaults (SanitizeConfig, SanitizeScoreBlock).
void LoadSettingsAndScores(ConfigRecord& config, ScoreBlock& score);

// Writes "Config.dat" then "Score.dat". True when both were written.
bool SaveSettingsAndScores(const ConfigRecord& config, const ScoreBlock& score);
// Writes "Config.dat" alone. True when written.
bool WriteConfigFile(const ConfigRecord& config);
// Writes "Score.dat" from gGlobalScoreBlock. True when written.
bool WriteScoreFile();
// Writes "Score.dat" from the given block. True when written.
bool WriteScoreFile(const ScoreBlock& score);

// --- Records the file is behind on ------------------------------------------
// A write of "Score.dat" that fails (a full disk, a file-size limit, a path
// that cannot be written) leaves the file older than the records in memory.
// Those stay in force, and every later write of "Score.dat" writes the whole
// block, so the next one that succeeds brings the file up to date. The
// writers in play do not check their writes; the title asks here.

// Whether the last write of "Score.dat" failed (false before any write).
bool ScoreFileBehind();
// True once after a failed write of "Score.dat", while the file is still
// behind: the player is to be told that the records were not saved. A
// write that succeeds withdraws the notice.
bool TakeScoreNotSavedNotice();

// Lists slots 0, 1, 2 ... in order up to the first slot without a file and
// returns that count (0 to 12). Each listed slot's header is read as
// LoadReplayFile reads it; a slot that is not a regular file, or whose file
// is shorter than a header or fails ReplayHeaderPlayable, is marked not
// playable. (The actor update's gMotionScale reset that goes with a new
// listing is the caller's.)
int ListReplays(ReplayList& list);

// Loads a slot's replay: the header, then the input log (a short log is
// completed with zero words). Answers false and leaves both blocks as they
// were when the slot is out of range, the file does not open, or its header
// is short or not playable. The loaded config copy is sanitized.
bool LoadReplay(int slot, ReplayHeader& header, ReplayInputBuffer& buffer);

// LoadReplay by path: the same checks, and a path that is not a regular
// file (a FIFO, a device, a directory) is refused without reading it.
// Played stage records whose input does not fit the log (they begin at or
// run past its end) read as not played (DropStagesPastLogEnd); the stages
// before them stay playable.
bool LoadReplayFile(const char* path, ReplayHeader& header, ReplayInputBuffer& buffer);

// Writes a slot's replay file (exactly 720496 bytes), creating the "Replay"
// directory when it is missing. True when written.
bool WriteReplayFile(int slot, const ReplayHeader& header, const ReplayInputBuffer& buffer);

// --- Atomic writing ---------------------------------------------------------

// Makes a write past the process's file-size limit (as `ulimit -f` sets it)
// fail as on a full disk, so it is told like any failed write and leaves no
// temporary file, instead of the limit's signal (SIGXFSZ) ending the process
// mid-write. The game and the tools that write files call it first thing.
void FailWritesPastFileSizeLimit();

struct ByteSpan {
  const void* data;
  std::size_t size;
};

// Where a write may be cut short, for the tests of the crash behaviour: the
// write stops there as a crash would (the temporary file is left behind, the
// target is not touched) and answers false.
enum class WriteInterruption {
  None,
  AfterOpen,       // temporary file created, nothing written
  AfterFirstPart,  // the first part written, the rest not
  BeforeRename,    // everything written and closed, not yet renamed
};

// Writes the parts in order to "<path>.tmp", flushes it to the disk and
// renames it over `path`. A temporary file or link left at "<path>.tmp" by a
// write that was killed is removed first and the new one made exclusively.
// On a failure the temporary file is removed and the old file is left as it
// was. True when the new file is in place.
bool WriteFileAtomically(const char* path, const ByteSpan* parts, std::size_t partCount,
                         WriteInterruption stop = WriteInterruption::None);

// WriteFileAtomically without waiting for the disk: for files that can be
// made again (the tools' output), where a wait per file would cost seconds
// over a few hundred files. A failed write still leaves the old file whole
// and no temporary file.
bool WriteFileAtomicallyUnsynced(const char* path, const ByteSpan* parts, std::size_t partCount);

// Forms "Replay/rep<slot>.dat" into `out` (80 bytes). False when the slot is
// outside 0..11.
bool ReplayPath(int slot, char (&out)[80]);
