// The tutorial's pages: one page of up to six lines per lesson step (our own
// short texts), held as code page 932 within 200 bytes a line.
#include <array>
#include <cstddef>

#include "platform/kit_text_encoding.h"
#include "render/hud.h"

namespace {

// The buffer size given to CopyUtf8AsCp932 for every line, and the last dimension of the converted
// table.
constexpr std::size_t kPageLineSize = 200;

using PageText = std::array<const char*, kTutorialPageLines>;

// Page 39 is blank: the tutorial ends on it.
constexpr PageText kPages[kTutorialPages] = {
    {"Welcome to the tutorial.", "These pages explain the controls one by one.",
     "Press Skip to turn to the next page."},
    {"The play area is a box in space.", "Enemies come from the far side of the box.", "Press Skip to go on."},
    {"This is your ship.", "It flies inside the box and always faces forward.", "Press Skip to go on."},
    {"Your ship moves on its own for now.", "Watch how it turns toward where it goes.", "Press Skip to go on."},
    {"The aim shows where your shots will fly.", "Keep the aim on what you want to hit.", "Press Skip to go on."},
    {"The panel at the right shows your score,", "your ships, bombs, power and grazes.", "Press Skip to go on."},
    {"Next you will steer the aim yourself.", "Press Skip to go on."},
    {"First the ship returns to its start point.", "Please wait a moment."},
    {"Move the aim to catch the point items.", "Collect ten items to finish this lesson."},
    {"Well done.", "Point items raise the score at the end of a stage.", "Press Skip to go on."},
    {"The ship returns to its start point.", "Please wait a moment."},
    {"Next: shooting.", "Press Skip to go on."},
    {"Hold the Shot button to fire.", "Shots fly along the aim.", "Press Skip to go on."},
    {"A target has appeared ahead.", "Press Skip, then shoot it down."},
    {"Shoot down the target.", "Keep the aim on it and hold Shot."},
    {"Four targets have appeared.", "Shoot down all four of them."},
    {"Well done.", "Enemies that are shot down may leave items.", "Press Skip to go on."},
    {"Bullets hurt your ship when they touch its core.", "Passing close to a bullet counts as a graze.",
     "Press Skip to go on."},
    {"Grazes raise your score.", "Brave flying pays off.", "Press Skip to go on."},
    {"Power rises as you collect power items.", "More power makes your shots stronger.", "Press Skip to go on."},
    {"At full power a message tells you so.", "Press Skip to go on."},
    {"Spell cards are the bosses' special attacks.", "Survive one without a hit or a bomb", "to earn its bonus.",
     "Press Skip to go on."},
    {"The time of an attack is shown at the top right.", "When it runs out the attack ends.", "Press Skip to go on."},
    {"Next: turning and the camera.", "Press Skip to go on."},
    {"The ship returns to its start point.", "Please wait a moment."},
    {"Turn the ship with the direction keys.", "The camera follows the ship.", "Press Skip to go on."},
    {"A tough target has appeared.", "It is too strong to shoot down for now.", "Press Skip to go on."},
    {"Now shoot down the target.", "Turn toward it and hold Shot."},
    {"Two moving targets have appeared.", "Hold Lock to lock on to a target.",
     "They can only be worn down while locked on."},
    {"The ship returns to its start point.", "Please wait a moment."},
    {"Next: a target that fights back.", "Press Skip to go on."},
    {"Shoot down the target.", "Avoid its bullets while you fire."},
    {"Well done.", "Press Skip to go on."},
    {"The slow button moves the ship carefully.", "Use it to pass between bullets.", "Press Skip to go on."},
    {"The Zoom button changes the view.", "Press Skip to go on."},
    {"The Skip button also moves conversations on.", "Press Skip to go on."},
    {"Next: bombs.", "Press Skip to go on."},
    {"Press Bomb to clear the bullets around you.", "Bombs are few: keep them for danger.", "Press Skip to go on."},
    {"This is the end of the tutorial.", "Good luck in the real stages.", "Press Skip to finish."},
    {},
};

// One fixed buffer per page and line, holding the code page 932 text that TutorialPageLine hands
// out.
struct Cp932Pages {
  char lines[kTutorialPages][kTutorialPageLines][kPageLineSize];
};

// The UTF-8 pages are converted on the first call only. The function-local static runs the lambda
// once, and every later call returns the same buffers.
const Cp932Pages& Pages() {
  static const Cp932Pages* pages = [] {
    // Zero-initialised by {}, so each line that is nullptr in kPages stays an empty string. This
    // covers the unused lines of short pages and all of the blank page 39.
    static Cp932Pages converted{};
    for (int p = 0; p < kTutorialPages; ++p) {
      for (int k = 0; k < kTutorialPageLines; ++k) {
        // Only lines that exist are converted, each into its own 200-byte buffer.
        if (kPages[p][k] != nullptr) CopyUtf8AsCp932(converted.lines[p][k], kPageLineSize, kPages[p][k]);
      }
    }
    // The table is static, so this pointer and every line pointer taken from it stay valid for the
    // rest of the program.
    return &converted;
  }();
  return *pages;
}

}  // namespace

// The first call triggers the conversion through Pages(). An out-of-range page or line returns an
// empty literal instead of reading past the arrays. For example, page -1 or line
// kTutorialPageLines both give "".
const char* TutorialPageLine(int page, int line) {
  if (page < 0 || page >= kTutorialPages || line < 0 || line >= kTutorialPageLines) return "";
  return Pages().lines[page][line];
}
