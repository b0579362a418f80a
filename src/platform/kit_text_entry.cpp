// The blocking one-line text entry.
#include <string>

#include "platform/kit_backend.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_font.h"
#include "platform/kit_system.h"
#include "platform/kit_text_encoding.h"

namespace {

constexpr int kEntryLineHeight = 16;
// The field reaches below the line, over the descenders and the caret,
// which the default face draws down to the row just below the line, so
// they read on the field's black, not on whatever lies around it.
constexpr int kEntryFieldHeight = kEntryLineHeight + 4;
constexpr int kEntryFramePause = 16;

// Byte length of the last character of code page 932 text (found by walking
// from the start, since a trail byte can look like a lead byte).
size_t LastCharacterLength(const std::string& cp932) {
  size_t i = 0;
  size_t last = 0;
  while (i < cp932.size()) {
    last = (IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size()) ? 2 : 1;
    i += last;
  }
  return last;
}

// Length of the UTF-8 sequence starting with byte b.
size_t Utf8Length(unsigned char b) { return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; }

enum class EntryState { Typing, Entered, Cancelled };

// Applies typed input to the entry: characters that would pass maxBytes are
// dropped whole.
EntryState ApplyTyped(const std::string& typed, size_t maxBytes, bool cancellable, std::string* entry) {
  for (size_t i = 0; i < typed.size();) {
    const char c = typed[i];
    if (c == '\r') return EntryState::Entered;
    if (c == '\x1b') {
      if (cancellable) return EntryState::Cancelled;
      ++i;
      continue;
    }
    if (c == '\b') {
      if (!entry->empty()) entry->erase(entry->size() - LastCharacterLength(*entry));
      ++i;
      continue;
    }
    const size_t n = Utf8Length(static_cast<unsigned char>(c));
    const std::string character = Cp932FromUtf8(std::string_view(typed).substr(i, n));
    i += n;
    if (static_cast<unsigned char>(c) < 0x20) continue;
    if (entry->size() + character.size() <= maxBytes) *entry += character;
  }
  return EntryState::Typing;
}

}  // namespace

int ReadTextEntry(int x, int y, int maxBytes, char* buffer, int cancellable) {
  if (!buffer || maxBytes < 0) return -1;
  buffer[0] = '\0';
  if (!IsKitStarted()) return -1;
  const KitDrawOps& ops = *ActiveBackend().draw;
  std::string entry;
  const int fieldWidth = (maxBytes + 2) * kEntryLineHeight / 2;
  int result = -1;
  ops.textInput(true);
  for (;;) {
    std::string typed;
    ops.takeTypedText(&typed);
    const EntryState state = ApplyTyped(typed, static_cast<size_t>(maxBytes), cancellable != 0, &entry);
    if (state == EntryState::Entered) {
      result = 0;
      break;
    }
    if (state == EntryState::Cancelled) {
      entry.clear();
      result = 1;
      break;
    }
    // The field is drawn over whatever the back buffer shows.
    DrawRect(x, y, x + fieldWidth, y + kEntryFieldHeight, PackRgb(0, 0, 0), 1);
    DrawTextDefault(x, y, (entry + "_").c_str(), PackRgb(255, 255, 255), 0);
    PresentFrame();
    if (WaitMilliseconds(kEntryFramePause) != 0) break;
  }
  ops.textInput(false);
  CopyCp932Bounded(buffer, static_cast<size_t>(maxBytes) + 1, entry);
  return result;
}
