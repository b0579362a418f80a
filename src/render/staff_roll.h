// The staff roll's credit slots, the roll's credit table and its fades.
#pragma once

#include "platform/kit_types.h"

struct StaffRollSlot {
  int timer;  // frames since the slot was filled, advanced by the roll speed
  KitHandle image;
  int width, height;
  int x, y;  // offset of the image's centre from the screen centre (400, 300)
  int kind;  // 0 fade and slide, 1 fade, slide and zoom, 2 fade in and stay
  unsigned char active;
};

inline constexpr int kStaffRollSlots = 5;
inline constexpr int kCreditCount = 31;
inline constexpr int kStaffRollFrames = 8520;

extern StaffRollSlot gStaffRollSlots[kStaffRollSlots];
// Roll frames per shown frame: 1, or 12 while the first button is held.
extern int gStaffRollSpeed;

// Zeroes the timer, size, offset and active fields of the slots.
void InitStaffRollSlots();

// Where and how a slot is drawn this frame: blending (-1 opaque, else the
// alpha) and the rectangle the image is stretched into (its own size unless
// it zooms).
struct SlotDraw {
  int alpha;
  int x1, y1, x2, y2;
  bool stretched;
};
SlotDraw StaffRollSlotDraw(const StaffRollSlot& slot);
// Draws an active slot and advances its timer by gStaffRollSpeed; a slot
// other than kind 2 frees itself at timer 344.
void DrawStaffRollSlot(StaffRollSlot& slot);

// One frame's drawing at roll frame F: the background, the five slots
// (each advanced by gStaffRollSpeed) and the white fade.
void DrawStaffRollFrame(int rollFrame, KitHandle background, KitHandle white);

// The roll frame at which credit d starts.
constexpr int CreditStartFrame(int d) { return 172 + 258 * d; }
// The background's top edge at roll frame F: it moves down a pixel every 18
// frames until it meets the top of the screen.
int StaffRollBackgroundY(int rollFrame);
// The white fade's alpha at roll frame F, or -1 for none.
int StaffRollWhiteAlpha(int rollFrame);
// Alpha of the message screen's lines at its clock t, or -1 for opaque.
int MessageScreenAlpha(int t);

// Credit d's image path (credit 29: the Phantasm choice when `phantasm`),
// kind and offset; the second image of credit 29 is credit index 31.
struct CreditEntry {
  const char* path;
  int kind;
  int x, y;
};
CreditEntry CreditOf(int d, bool phantasm);
inline constexpr int kCreditSecondImage = 31;
