// The stage content loaders: one per stage index, each a table of the
// stage's values run through one engine in the stage's own order of steps.
//   L1 boss model, L2 bullet graphics, L3 portrait, L4 music, L5 attack
//   names, L6 attack tables, L7 faces and texts, L8 dialogue, L9 enemy pool,
//   L10 arena, decor and colours, L11 boss model hidden, L12 fog and clear
//   colour.
// A loader checks nothing: a file that cannot be loaded leaves -1 in its
// handle field and the stage still runs. Rows may depend on the player index
// or the difficulty; a row whose condition does not hold is skipped.
#pragma once

#include "objects/play_records.h"
#include "platform/kit_types.h"
#include "scripts/stage_content.h"

struct GameState;
struct DialogueTable;

// Writes one dialogue entry: its two lines (UTF-8, copied within the line
// bound), the left and right PortraitMode and the left and right face
// references. An entry index outside 0-99 writes nothing.
void AddDialogueEntry(DialogueTable& table, int entry, const char* firstLine, const char* secondLine, int leftMode,
                      int rightMode, const KitHandle* leftFace, const KitHandle* rightFace);

// The content of stage index 0-8; nullptr for any other index.
const StageContent* StageContentOf(int stageIndex);
// The bullet groups a stage keeps through a miss and a bomb; none for an
// index without content.
KeptGroups KeptGroupsOf(int stageIndex);
// The draw flags of Actor `owner`'s group `group` on a stage; 0 for none or
// for a null content.
std::uint8_t GroupDrawFlags(const StageContent* content, int owner, int group);
// The figure row that draws in this section, attack slot and section frame,
// or nullptr.
const FigureRow* FigureNow(const StageContent* content, int section, int slot, int sectionFrame);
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
