#include "platform/kit_text_layout.h"

#include <array>
#include <cstring>
#include <string>

#include "platform/kit_text_encoding.h"

namespace {

struct KeptLine {
  bool live = false;
  int fontKey = 0;
  bool withEdges = false;
  uint32_t atlasGeneration = 0;
  uint64_t lastUse = 0;
  std::string text;
  LaidOutLine line;
};

// A fixed set of slots, searched in full (it is small): the least recently
// used slot takes a new line, and keeps the storage of the line it held, so
// once every slot has grown to its texts nothing more is allocated.
struct LineStore {
  // The hashes apart from the lines, so that a search reads one short array.
  std::array<uint64_t, kLaidOutLinesKept> hashes{};
  std::array<KeptLine, kLaidOutLinesKept> lines;
  uint64_t useCount = 0;
  // Lines too long to keep, and the decoded characters of the line being
  // laid out.
  LaidOutLine unkept;
  std::u32string codePoints;
};

LineStore& Store() {
  static LineStore store;
  return store;
}

// A hash of the font, the edge choice and the bytes, eight bytes at a time
// (a search hashes every line drawn, so this is kept short).
uint64_t LineHash(int fontKey, bool withEdges, std::string_view text) {
  constexpr uint64_t kMultiplier = 0xFF51AFD7ED558CCDull;
  const uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(fontKey)) << 1 | (withEdges ? 1 : 0);
  uint64_t h = key ^ (static_cast<uint64_t>(text.size()) << 40);
  const auto mix = [&h](uint64_t word) {
    h = (h ^ word) * kMultiplier;
    h ^= h >> 29;
  };
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + i, 8);
    mix(word);
  }
  uint64_t tail = 0;
  if (i < text.size()) std::memcpy(&tail, text.data() + i, text.size() - i);
  mix(tail);
  return h;
}

KeptLine& SlotFor(LineStore& store) {
  KeptLine* oldest = &store.lines[0];
  for (KeptLine& k : store.lines) {
    if (!k.live) return k;
    if (k.lastUse < oldest->lastUse) oldest = &k;
  }
  return *oldest;
}

void LayOut(GlyphFace& face, bool withEdges, std::string_view cp932, LaidOutLine* line, bool* complete) {
  LineStore& store = Store();
  CodePointsFromCp932(cp932, &store.codePoints);
  line->surface = LayoutGlyphs(face, store.codePoints, &line->fills, withEdges ? &line->edges : nullptr, complete);
  if (!withEdges) line->edges.clear();
  line->queuedFills.valid = false;
  line->queuedEdges.valid = false;
}

}  // namespace

LaidOutLine& LayOutLine(int fontKey, GlyphFace& face, bool withEdges, std::string_view cp932) {
  LineStore& store = Store();
  const uint32_t generation = GlyphAtlasGeneration();
  if (cp932.size() > static_cast<size_t>(kLaidOutLineMaxBytes)) {
    bool complete = false;
    LayOut(face, withEdges, cp932, &store.unkept, &complete);
    return store.unkept;
  }
  const uint64_t hash = LineHash(fontKey, withEdges, cp932);
  for (size_t n = 0; n < store.lines.size(); ++n) {
    if (store.hashes[n] != hash) continue;
    KeptLine& k = store.lines[n];
    if (k.live && k.fontKey == fontKey && k.withEdges == withEdges && k.atlasGeneration == generation &&
        k.text == cp932) {
      k.lastUse = ++store.useCount;
      return k.line;
    }
  }
  KeptLine& slot = SlotFor(store);
  store.hashes[static_cast<size_t>(&slot - store.lines.data())] = hash;
  bool complete = false;
  LayOut(face, withEdges, cp932, &slot.line, &complete);
  // Only a whole line laid out in the atlas as it now stands can be reused;
  // a line that overflowed the atlas is laid out afresh each time.
  slot.live = complete && slot.line.surface != 0;
  slot.fontKey = fontKey;
  slot.withEdges = withEdges;
  slot.atlasGeneration = GlyphAtlasGeneration();
  slot.lastUse = ++store.useCount;
  slot.text.assign(cp932.data(), cp932.size());
  return slot.line;
}

void ForgetLaidOutLines(int fontKey) {
  for (KeptLine& k : Store().lines) {
    if (k.fontKey == fontKey) k.live = false;
  }
}

void ForgetAllLaidOutLines() {
  for (KeptLine& k : Store().lines) k.live = false;
}
