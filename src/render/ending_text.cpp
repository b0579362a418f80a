// The ending's story (our own short texts): per variant, page 0 empty (the
// picture alone), then pages of up to four lines; an empty line ends a page.
// Held as code page 932 within 256 bytes a line.
#include <array>
#include <cstddef>

#include "platform/kit_text_encoding.h"
#include "render/ending_scene.h"

namespace {

using Page = std::array<const char*, kEndingPageLines>;
using Story = std::array<Page, kEndingPages>;

// Variant 0 fills only pages 0 to 4. Aggregate initialization leaves pages 5 to 14, and every slot
// a page doesn't name, as null pointers.
constexpr Story kPlainEnding = {{
    {},
    {"The last shot faded into the quiet sky.", "The journey had come to its end."},
    {"Yet something still felt unfinished.", "There was more to this story than was seen."},
    {"Perhaps a harder road holds the answer,", "flown from start to end without a single retry."},
    {"Thank you for playing.", "Try again for the true ending."},
}};

// Variant 1 has text on pages 1 to 13, and page 14 stays null. A page given more than
// kEndingPageLines strings would not compile.
constexpr Story kEndingA = {{
    {},
    {"The storm of light broke apart at last.", "Silence came back to the wide sky,",
     "and the wind carried the smoke away.", "The flight home began."},
    {"Below, the town lay still and unharmed.", "No one there had seen the battle."},
    {"\"It is over,\" she said quietly.", "The words felt lighter than she expected."},
    {"A familiar voice answered on the radio.", "\"Good flying. Come back safe.\""},
    {"The sun rose behind the far hills.", "Its first rays touched the clouds", "like a welcome."},
    {"At the landing field a small crowd waited.", "Someone was waving both arms."},
    {"\"You took your time,\" a friend laughed.", "\"We kept breakfast warm for you.\"",
     "It was the best news of the day."},
    {"Over tea the stories began.", "Each one grew a little with the telling,", "and nobody minded."},
    {"Later, alone on the roof, she looked up.", "The sky was calm and ordinary again.",
     "That was what she had fought for:", "an ordinary, quiet sky."},
    {"Days went by in peace.", "The ship rested in its hangar."},
    {"Then one evening a strange light", "flickered far above the clouds.", "She smiled and reached for her gloves."},
    {"Whatever waited out there,", "she would meet it in the air,", "as she always had."},
    {"Thank you for playing.", "The end."},
}};

// Variant 2 is laid out like variant 1: text on pages 1 to 13, with pages 0 and 14 empty.
constexpr Story kEndingB = {{
    {},
    {"The last enemy fell from the sky.", "Its light scattered like sparks on water.",
     "For a moment nothing moved at all.", "Then the wind returned."},
    {"He let out a long breath."},
    {"\"That was closer than I like,\"", "he muttered, checking the gauges."},
    {"Every needle sat in the red.", "The ship had given everything it had.", "It would have to be enough."},
    {"He turned toward home.", "The clouds parted ahead of him", "as if they had been waiting.", "The way was clear."},
    {"At the field the ground crew ran out.", "\"Where is the rest of the ship?\"", "one of them shouted."},
    {"He climbed down and laughed.", "\"Somewhere over the hills, I think.\"", "Nobody was sure he was joking.",
     "Neither was he."},
    {"That night the hangar was loud and bright.", "Friends came with food and music.", "Someone had painted a banner.",
     "It was spelled wrong, but no one cared."},
    {"Later the noise faded.", "He sat by the patched ship alone.", "It looked tired, like him."},
    {"\"We did well,\" he told it.", "\"Rest now. Both of us.\"", "The ship, of course, said nothing."},
    {"Weeks passed. Repairs were made.", "The sky stayed quiet and blue.", "Still, he watched the horizon",
     "every evening, just in case."},
    {"And when the call came again,", "he was ready."},
    {"Thank you for playing.", "The end."},
}};

// The array is indexed by variant: 0 the plain ending, then the two full endings; Text() converts
// them in this order.
constexpr const Story* kStories[kEndingVariants] = {&kPlainEnding, &kEndingA, &kEndingB};

// Every line gets its own fixed 256-byte row: 3 x 15 x 4 x 256 = 46,080 bytes.
struct Cp932Story {
  char lines[kEndingVariants][kEndingPages][kEndingPageLines][kEndingLineSize];
};

const Cp932Story& Text() {
  // The lambda runs once, while the static pointer is initialized, and the language guards that
  // step against concurrent first calls. Later calls return the same table.
  static const Cp932Story* text = [] {
    // The table is zero-initialized, so every row the loop skips reads as an empty C string.
    static Cp932Story converted{};
    for (int v = 0; v < kEndingVariants; ++v) {
      for (int p = 0; p < kEndingPages; ++p) {
        for (int k = 0; k < kEndingPageLines; ++k) {
          const char* line = (*kStories[v])[p][k];
          // Null slots are skipped; each present line is written with the row's full size as its
          // bound.
          if (line != nullptr) CopyUtf8AsCp932(converted.lines[v][p][k], kEndingLineSize, line);
        }
      }
    }
    return &converted;
  }();
  return *text;
}

}  // namespace

// An index outside its range returns a literal empty string instead of reading past the table. An
// in-range slot with no text, such as variant 0 page 5, returns an all-zero row, which is empty
// too.
const char* EndingLine(int variant, int page, int line) {
  if (variant < 0 || variant >= kEndingVariants || page < 0 || page >= kEndingPages || line < 0 ||
      line >= kEndingPageLines) {
    return "";
  }
  // The pointer refers to the static table and stays valid for the whole process.
  return Text().lines[variant][page][line];
}
