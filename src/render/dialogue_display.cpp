/*
 * Places and draws a fight section's conversation from a DialogueTable. Each portrait's mode for
 * the current entry picks a fixed, sliding or dimmed position. The window and the lines fade with
 * the entry timer, and the speaker card shows only for name flag 2. DrawDialogue runs the steps in
 * a fixed order, so each later step draws over the earlier ones. The entry index is checked before
 * any per-entry array is read, and the blend mode goes back to none after each blended draw.
 */
#include "render/dialogue_display.h"

#include "core/game_state.h"
#include "core/shared_constants.h"
#include "core/stage_index.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_font.h"

namespace {

// Guards every read of the per-entry arrays; a negative or too-large line draws no portrait and no
// lines.
bool EntryInRange(const DialogueTable& table) { return table.line >= 0 && table.line < kDialogueEntries; }

void DrawPortrait(const PortraitPlace& place, const KitHandle* face) {
  if (!place.shown || face == nullptr) return;
  // Alpha 128 for a dimmed portrait, switched off afterwards so the next draw starts opaque.
  if (place.dimmed) SelectBlendMode(kBlendAlpha, 128);
  BlitImage(place.x, place.y, *face, 1);
  if (place.dimmed) SelectBlendMode(kBlendNone, 0);
}

}  // namespace

PortraitPlace RightPortraitPlace(int mode, int t) {
  switch (mode) {
    case kPortraitShown:
      return {true, false, 540, 220};
    case kPortraitSlideIn:
      // Moves 40 pixels a frame from x 940 at t 0 to the resting x 540 at t 10.
      return {true, false, 940 - 40 * t, 220};
    case kPortraitSlideOut:
      return {true, false, 540 + 40 * t, 220};
    case kPortraitDimmed:
      // A dimmed portrait sits 10 pixels right of and below the shown place.
      return {true, true, 550, 230};
    default:
      return {false, false, 0, 0};
  }
}

PortraitPlace LeftPortraitPlace(int mode, int t) {
  switch (mode) {
    case kPortraitShown:
      return {true, false, 20, 220};
    case kPortraitSlideIn:
      // Mirror of the right side: t 0 gives x -380 and t 10 the resting x 20.
      return {true, false, 40 * t - 380, 220};
    case kPortraitSlideOut:
      return {true, false, 20 - 40 * t, 220};
    case kPortraitDimmed:
      return {true, true, 10, 230};
    default:
      return {false, false, 0, 0};
  }
}

int DialogueWindowAlpha(int boxState, int t) {
  // Integer maths: t 5 gives 5 x 256 / 10 = 128.
  if (boxState == kBoxOpening) return t * 256 / 10;
  if (boxState == kBoxClosing) return (10 - t) * 256 / 10;
  return -1;
}

int DialogueLineAlpha(int t) { return t * 256 / 10; }

void DrawLeftPortrait(const DialogueTable& table) {
  if (!EntryInRange(table)) return;
  const int mode = table.leftMode[table.line];
  if (mode == kPortraitNone) return;
  DrawPortrait(LeftPortraitPlace(mode, table.timer), table.leftFace[table.line]);
}

void DrawRightPortrait(const DialogueTable& table) {
  if (!EntryInRange(table)) return;
  const int mode = table.rightMode[table.line];
  if (mode == kPortraitNone) return;
  DrawPortrait(RightPortraitPlace(mode, table.timer), table.rightFace[table.line]);
}

void DrawDialogueWindow(const DialogueTable& table) {
  const int alpha = DialogueWindowAlpha(table.boxState, table.timer);
  // Only opening and closing blend, so the -1 from any other state is never passed on and the
  // window draws opaque.
  if (table.boxState == kBoxOpening || table.boxState == kBoxClosing) SelectBlendMode(kBlendAlpha, alpha);
  const KitHandle window = table.windowImage != nullptr ? *table.windowImage : kNoHandle;
  BlitImageQuad(170, 400, 630, 400, 630, 560, 170, 560, window, 1);
  SelectBlendMode(kBlendNone, 0);
}

void DrawDialogueLines(const DialogueTable& table) {
  if (!EntryInRange(table)) return;
  SelectBlendMode(kBlendAlpha, DialogueLineAlpha(table.timer));
  DrawTextWithFont(190, 440, table.lines[table.line][0], kShared.White, table.font, 0);
  DrawTextWithFont(190, 500, table.lines[table.line][1], kShared.White, table.font, 0);
  SelectBlendMode(kBlendNone, 0);
}

void DrawSpeakerName(const DialogueTable& table, int titleShift) {
  if (table.nameFlag != 2) return;
  // Only the title takes the shift; the name stays at x 460.
  DrawTextDefault(460 + titleShift, 360, table.title, kShared.White, 0);
  DrawTextDefault(460, 380, table.name, kShared.White, 0);
}

void DrawDialogue(const GameState& state, const DialogueTable& table) {
  DrawLeftPortrait(table);
  DrawRightPortrait(table);
  DrawDialogueWindow(table);
  DrawDialogueLines(table);
  const bool phantasmBoss = state.stageIndex == kPhantasmStage && state.section == kSectionBoss;
  DrawSpeakerName(table, phantasmBoss ? -120 : 0);
}
