// Hashes of the play state, for checking that two runs play the same (a
// recording and its playback frame by frame, a run with and without the
// model files, a whole-stage test's run and its fixed reference). Both are
// independent of addresses and handle numbers, so two processes compare.
#pragma once

#include <cstdint>

#include "core/game_state.h"
#include "objects/play_records.h"

// The play-state hash: the GameState's values (its kit handles, text tables
// and the viewer's live words left out), the random generator's position,
// the effect sprites (without images), the Actors, and the bullets of
// Actors 0 and 1 within each group's live end (the records the passes
// visit). Records in use count in full; of a free Actor slot or bullet
// record, the fields it keeps for its next occupant or that play reads while
// it is free (play_state_hash.cpp says which, and why the others are left
// out). So a hash costs about what the pools hold, not their size.
std::uint64_t HashPlayState(const GameState& state, const Actor* actors, const EffectSprite* sprites);

// The hash of every record field by field (of a free bullet record its age
// and life limit only): the play-state hash of earlier builds, kept so that
// the per-frame hashes they printed still compare (qv-replay --full-hash).
// It costs about five frames of play in a stage.
std::uint64_t HashPlayStateEveryRecord(const GameState& state, const Actor* actors, const EffectSprite* sprites);

// Either of the two, where a run takes its hash as an argument.
using PlayStateHash = std::uint64_t (*)(const GameState& state, const Actor* actors, const EffectSprite* sprites);
