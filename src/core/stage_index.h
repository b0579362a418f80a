// The stage indexes, named once: GameState::stageIndex, the replay's and the
// configuration's stage records and every per-stage table count them the
// same way.
#pragma once

inline constexpr int kStage1 = 0;
inline constexpr int kStage2 = 1;
inline constexpr int kStage3 = 2;
inline constexpr int kStage4 = 3;
inline constexpr int kStage5 = 4;
inline constexpr int kStage6 = 5;
inline constexpr int kExtraStage = 6;
inline constexpr int kPhantasmStage = 7;
inline constexpr int kTutorialStage = 8;
inline constexpr int kStageIndexCount = 9;
