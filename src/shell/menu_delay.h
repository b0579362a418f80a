// The menus' input delay, counted in units of 10 milliseconds: a newly set
// delay d arms a deadline of now + 10 d; the delay ends when the deadline
// has passed while a key is still held, or at once when no key is held.
// While it runs the menu's logic does not.
#pragma once

#include "platform/kit_system.h"

struct MenuDelay {
  bool armed = false;
  int deadline = 0;
};

// Returns true while the delay holds the menu's logic back this pass.
inline bool StepMenuDelay(MenuDelay& delay, int& delayUnits, int pad, int now) {
  if (delayUnits <= 0) {
    delay.armed = false;
    return false;
  }
  if (!delay.armed) {
    delay.armed = true;
    delay.deadline = now + 10 * delayUnits;
  }
  if (pad == 0 || MillisecondsBetween(delay.deadline, now) < 0x40000000) {
    delayUnits = 0;
    delay.armed = false;
  }
  return true;
}
