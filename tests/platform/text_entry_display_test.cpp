// The blocking text entry on the sdlgl backend, fed with SDL's own text and
// key events.
#include <SDL.h>

#include <cstring>
#include <string>
#include <utility>

#include "display_fixture.h"

namespace {

void PushText(const char* utf8) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void PushKey(SDL_Keycode key) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(DisplayKit, TextEntryTakesTypedTextUntilEnter) {
  SetClearColor(0, 0, 128);
  ClearTarget();
  PushText("Rei");
  PushText("あ");
  PushKey(SDLK_BACKSPACE);
  PushText("mu");
  PushText("ちゃんですよー");  // beyond the ten bytes: dropped
  PushKey(SDLK_ESCAPE);        // not cancellable: ignored
  PushKey(SDLK_RETURN);
  PushText("late");
  char name[11];
  std::memset(name, 'Z', sizeof name);
  EXPECT_EQ(ReadTextEntry(250, 300, 10, name, 0), 0);
  EXPECT_EQ(Utf8FromCp932(name), "Reimuちゃ");
  // The field (black, with the caret) was drawn over the back buffer while
  // waiting.
  const CapturedPixels frame = Capture();
  int black = 0;
  int white = 0;
  for (int y = 295; y < 325; ++y) {
    for (int x = 245; x < 350; ++x) {
      black += Pixel(frame, x, y) == 0;
      white += Pixel(frame, x, y) == 0xFFFFFFu;
    }
  }
  EXPECT_GT(black, 500);
  EXPECT_GT(white, 3);
  EXPECT_EQ(Pixel(frame, 240, 300), 0x000080u);
  // The caret and the glyphs (descenders too) lie inside the black field, so
  // they read on black whatever lies around it: no white pixel touches the
  // ground.
  for (int y = 291; y < 330; ++y) {
    for (int x = 241; x < 355; ++x) {
      if (Pixel(frame, x, y) != 0xFFFFFFu) continue;
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        EXPECT_NE(Pixel(frame, x + dx, y + dy), 0x000080u) << "white at " << x << ", " << y << " touches the ground";
      }
    }
  }
}

TEST_F(DisplayKit, TextEntryCancelsOrEndsWithTheWindow) {
  PushText("abc");
  PushKey(SDLK_ESCAPE);
  char buffer[11];
  EXPECT_EQ(ReadTextEntry(0, 0, 10, buffer, 1), 1);
  EXPECT_STREQ(buffer, "");

  PushText("abc");
  SDL_Event quit;
  std::memset(&quit, 0, sizeof quit);
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_EQ(ReadTextEntry(0, 0, 10, buffer, 1), -1);
}

}  // namespace
