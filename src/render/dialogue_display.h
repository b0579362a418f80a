// Drawing of the conversation in a fight section: the two portraits, the
// window, the entry's two lines and the speaker's name card. The line
// advance and the window's opening step belong to the frame renderer's
// dialogue driver, which calls DrawDialogue before it counts the entry timer
// on, so the drawing sees this frame's timer and window state.
#pragma once

struct DialogueTable;
struct GameState;

// Top-left corner of a portrait, and whether it is drawn dimmed (alpha 128).
struct PortraitPlace {
  bool shown;
  bool dimmed;
  int x, y;
};
PortraitPlace RightPortraitPlace(int mode, int timer);
PortraitPlace LeftPortraitPlace(int mode, int timer);

// The window's alpha for a box state and timer: t x 256 / 10 while opening,
// (10 - t) x 256 / 10 while closing; -1 in any other state (drawn opaque).
int DialogueWindowAlpha(int boxState, int timer);
// The lines fade in over the 10 frames after an advance: t x 256 / 10.
int DialogueLineAlpha(int timer);

void DrawLeftPortrait(const DialogueTable& table);
void DrawRightPortrait(const DialogueTable& table);
void DrawDialogueWindow(const DialogueTable& table);
void DrawDialogueLines(const DialogueTable& table);
void DrawSpeakerName(const DialogueTable& table, int titleShift);

// The five steps in order; the title moves 120 pixels left in the Phantasm
// stage's boss section.
void DrawDialogue(const GameState& state, const DialogueTable& table);
