// The LZ decoder against hand-made blocks, malformed blocks and round trips
// through our encoder. The hand vectors are written from the format's rules,
// not from the encoder, so the two cannot share a misreading.
#include "kitformats/lz.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kitformats_fixtures.h"

namespace {

using kitformats_test::Bytes;
using kitformats_test::ModelLikeBytes;
using kitformats_test::NoiseBytes;

// A block: header fields written out, then the body as given.
std::vector<uint8_t> Block(uint32_t decoded, uint8_t marker, const std::vector<uint8_t>& body) {
  const uint32_t encoded = static_cast<uint32_t>(9 + body.size());
  std::vector<uint8_t> b = {
      static_cast<uint8_t>(decoded),       static_cast<uint8_t>(decoded >> 8),  static_cast<uint8_t>(decoded >> 16),
      static_cast<uint8_t>(decoded >> 24), static_cast<uint8_t>(encoded),       static_cast<uint8_t>(encoded >> 8),
      static_cast<uint8_t>(encoded >> 16), static_cast<uint8_t>(encoded >> 24), marker};
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

std::vector<uint8_t> Decode(const std::vector<uint8_t>& block, LzResult* result) {
  LzHeader h;
  std::vector<uint8_t> out;
  if (ReadLzHeader(block.data(), block.size(), &h)) out.assign(h.decodedSize, 0xCD);
  uint8_t none = 0;
  *result = LzDecode(block.data(), block.size(), out.empty() ? &none : out.data(), out.size());
  return out;
}

struct HandVector {
  const char* name;
  std::vector<uint8_t> block;
  std::vector<uint8_t> expected;
};

std::vector<HandVector> HandVectors() {
  std::vector<HandVector> v;
  v.push_back({"empty body", Block(0, 0x00, {}), {}});
  // Header bytes written by hand: decoded 3, encoded 12, marker 0xFF, "abc".
  v.push_back({"literals", {3, 0, 0, 0, 12, 0, 0, 0, 0xFF, 'a', 'b', 'c'}, Bytes("abc")});
  v.push_back({"escaped marker", Block(3, 'A', {'x', 'A', 'A', 'y'}), Bytes("xAy")});
  // Marker 0x00, code byte 0x01: shifted down to 0 (length 4, one distance
  // byte); distance field 1 gives D = 2.
  v.push_back({"marker 0 and code 1", Block(6, 0x00, {'a', 'b', 0x00, 0x01, 0x01}), Bytes("ababab")});
  // D = 1, L = 10: code (10 - 4) << 3 = 0x30.
  v.push_back({"run from distance 1", Block(11, 0xFF, {'z', 0xFF, 0x30, 0x00}), std::vector<uint8_t>(11, 'z')});
  // Code 0x1C: bit 2 set, C >> 3 = 3; E = 255 gives (3 | 8160) + 4 = 8167.
  v.push_back(
      {"extended length E 255", Block(8168, 0xFF, {'q', 0xFF, 0x1C, 0xFF, 0x00}), std::vector<uint8_t>(8168, 'q')});
  // Marker 0xFF: code 0xFE is not shifted: C >> 3 = 31, extended (E = 0), three
  // distance bytes (field 0, D = 1): length 35.
  v.push_back({"marker FF keeps code FE", Block(36, 0xFF, {'k', 0xFF, 0xFE, 0x00, 0x00, 0x00, 0x00}),
               std::vector<uint8_t>(36, 'k')});
  // Marker 0x10 and stored code 0x11: above the marker, so C = 0x10:
  // length (0x10 >> 3) + 4 = 6 from D = 1.
  v.push_back({"code above marker shifted", Block(8, 0x10, {'a', 'b', 0x10, 0x11, 0x00}), Bytes("abbbbbbb")});
  // Stored code 0x0F below marker 0x10 is taken as is: bit 2 set (E = 1 gives
  // length (1 | 32) + 4 = 37), distance code 3 reuses the previous distance
  // plus one. First "ab" + match D = 2, L = 4 ("abab"), then the repeat with
  // D = 3 over "ababab": period "bab".
  {
    std::vector<uint8_t> expected = Bytes("ababab");
    for (int i = 0; i < 37; ++i) expected.push_back(expected[expected.size() - 3]);
    v.push_back({"repeat below marker with extension", Block(43, 0x10, {'a', 'b', 0x10, 0x00, 0x01, 0x10, 0x0F, 0x01}),
                 expected});
  }
  // "abc", match L = 4 D = 3 (code 0x00, field 2), "X", then distance code 3
  // (code 0x03): D = 3 + 1 = 4, L = 4.
  v.push_back({"repeated distance plus one", Block(12, 0xFF, {'a', 'b', 'c', 0xFF, 0x00, 0x02, 'X', 0xFF, 0x03}),
               Bytes("abcabcaXbcaX")});
  // Two-byte distance: 300 literals, then L = 4 from D = 300 (field 299 =
  // 0x012B, code 0x01).
  {
    std::vector<uint8_t> body, expected;
    for (int i = 0; i < 300; ++i) body.push_back(static_cast<uint8_t>(i % 200));
    expected = body;
    for (int i = 0; i < 4; ++i) expected.push_back(expected[i]);
    body.insert(body.end(), {0xFF, 0x01, 0x2B, 0x01});
    v.push_back({"two-byte distance", Block(304, 0xFF, body), expected});
  }
  // Three-byte distance: 70000 literals, then L = 5 from D = 70000 (field
  // 69999 = 0x01116F, code (1 << 3) | 2 = 0x0A).
  {
    std::vector<uint8_t> body, expected;
    for (int i = 0; i < 70000; ++i) body.push_back(static_cast<uint8_t>(i % 251));
    expected = body;
    for (int i = 0; i < 5; ++i) expected.push_back(expected[i]);
    body.insert(body.end(), {0xFF, 0x0A, 0x6F, 0x11, 0x01});
    v.push_back({"three-byte distance", Block(70005, 0xFF, body), expected});
  }
  return v;
}

TEST(LzDecode, HandVectors) {
  for (const HandVector& v : HandVectors()) {
    SCOPED_TRACE(v.name);
    LzResult r;
    const std::vector<uint8_t> out = Decode(v.block, &r);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.decodedSize, v.expected.size());
    EXPECT_EQ(out, v.expected);
    EXPECT_EQ(LzBodyOutputSize(v.block.data(), v.block.size()), static_cast<int64_t>(v.expected.size()));
  }
}

TEST(LzBodyOutputSize, CountsWhatTheBodyDecodesToNotWhatTheHeaderClaims) {
  // 'a', an escaped marker, then a match of 4 + (0x30 >> 3) = 10 bytes.
  const std::vector<uint8_t> body = {'a', 0xFF, 0xFF, 0xFF, 0x30, 0x00};
  EXPECT_EQ(LzBodyOutputSize(Block(12, 0xFF, body).data(), Block(12, 0xFF, body).size()), 12);
  const std::vector<uint8_t> overclaimed = Block(0xFFFFFF00u, 0xFF, body);
  EXPECT_EQ(LzBodyOutputSize(overclaimed.data(), overclaimed.size()), 12);
  std::vector<uint8_t> cut = Block(12, 0xFF, {'a', 0xFF});  // ends after a marker
  EXPECT_EQ(LzBodyOutputSize(cut.data(), cut.size()), -1);
  cut = Block(12, 0xFF, {'a', 0xFF, 0x33});  // repeated distance with no match before
  EXPECT_EQ(LzBodyOutputSize(cut.data(), cut.size()), -1);
  EXPECT_EQ(LzBodyOutputSize(cut.data(), 8), -1);  // shorter than the header
}

TEST(LzDecode, NullDestinationReturnsTheSizeAndWritesNothing) {
  const std::vector<uint8_t> block = Block(11, 0xFF, {'z', 0xFF, 0x30, 0x00});
  const LzResult r = LzDecode(block.data(), block.size(), nullptr, 0);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.decodedSize, 11u);
}

TEST(LzDecode, EmptyBodyWritesNothing) {
  const std::vector<uint8_t> block = Block(0, 0x00, {});
  uint8_t sentinel = 0x5A;
  const LzResult r = LzDecode(block.data(), block.size(), &sentinel, 0);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(sentinel, 0x5A);
}

TEST(LzDecode, MalformedBlocksFail) {
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    size_t destSize;  // bytes offered to the decoder
  };
  std::vector<uint8_t> truncatedHeader = Block(3, 0xFF, {'a', 'b', 'c'});
  truncatedHeader.resize(8);
  std::vector<uint8_t> truncatedBody = Block(3, 0xFF, {'a', 'b', 'c'});
  truncatedBody.pop_back();
  std::vector<uint8_t> encodedBelowHeader = Block(0, 0xFF, {});
  encodedBelowHeader[4] = 8;
  const std::vector<Case> cases = {
      {"header cut short", truncatedHeader, 3},
      {"encoded size beyond the block", truncatedBody, 3},
      {"encoded size below the header", encodedBelowHeader, 0},
      {"body ends after a marker", Block(2, 0xFF, {'a', 0xFF}), 2},
      {"extension byte missing", Block(40, 0xFF, {'a', 0xFF, 0x04}), 40},
      {"one-byte distance missing", Block(5, 0xFF, {'a', 0xFF, 0x00}), 5},
      {"three-byte distance cut", Block(5, 0xFF, {'a', 0xFF, 0x02, 0x00, 0x00}), 5},
      {"match before the start", Block(4, 0xFF, {0xFF, 0x00, 0x00}), 4},
      {"distance one past the output", Block(6, 0xFF, {'a', 'b', 0xFF, 0x00, 0x02}), 6},
      {"first match repeats a distance", Block(5, 0xFF, {'a', 0xFF, 0x03}), 5},
      {"literals beyond the decoded size", Block(2, 0xFF, {'a', 'b', 'c'}), 2},
      {"escaped marker beyond the decoded size", Block(1, 0x41, {'a', 'A', 'A'}), 1},
      {"match beyond the decoded size", Block(4, 0xFF, {'a', 0xFF, 0x00, 0x00}), 4},
      {"fewer bytes than the header says", Block(4, 0xFF, {'a', 'b', 'c'}), 4},
      {"destination smaller than the decoded size", Block(3, 0xFF, {'a', 'b', 'c'}), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Exactly the offered bytes, so the sanitizer build sees any overrun.
    std::vector<uint8_t> block = c.block;
    std::unique_ptr<uint8_t[]> dest(new uint8_t[c.destSize + 1]);
    const LzResult r = LzDecode(block.data(), block.size(), dest.get(), c.destSize);
    EXPECT_FALSE(r.ok);
    EXPECT_STRNE(r.error, "");
  }
}

// Counts the item forms of a block, walking the format independently of the
// decoder: "lit", "esc", and "m<extended><distance code>" for matches.
std::map<std::string, int> ItemForms(const std::vector<uint8_t>& block) {
  std::map<std::string, int> forms;
  const uint8_t m = block[8];
  size_t i = 9;
  while (i < block.size()) {
    if (block[i] != m) {
      ++forms["lit"];
      ++i;
      continue;
    }
    unsigned c = block[i + 1];
    if (c == m) {
      ++forms["esc"];
      i += 2;
      continue;
    }
    if (c > m) --c;
    const bool ext = (c & 4) != 0;
    const unsigned dc = c & 3;
    ++forms[std::string("m") + (ext ? "1" : "0") + std::to_string(dc)];
    i += 2 + (ext ? 1 : 0) + (dc == 3 ? 0 : dc + 1);
  }
  return forms;
}

// Data made of pieces copied from near, middle and far distances, short and
// long, with copies whose distance is the previous one plus one.
std::vector<uint8_t> VariedData() {
  std::vector<uint8_t> d = NoiseBytes(80000, 7);
  const std::vector<uint8_t> pick = NoiseBytes(4096, 99);
  size_t k = 0;
  auto rnd = [&](size_t n) {
    const size_t high = pick[k++ % pick.size()];
    const size_t low = pick[k++ % pick.size()];
    return (high * 256 + low) % n;
  };
  auto copy = [&](size_t dist, size_t len) {
    for (size_t i = 0; i < len; ++i) d.push_back(d[d.size() - dist]);
  };
  auto fresh = [&](size_t n, uint32_t seed) {
    const std::vector<uint8_t> f = NoiseBytes(n, seed);
    d.insert(d.end(), f.begin(), f.end());
  };
  for (uint32_t round = 0; round < 40; ++round) {
    const size_t dists[3] = {8 + rnd(200), 300 + rnd(60000), 70000 + rnd(9000)};
    for (size_t dist : dists) {
      copy(dist, 4 + rnd(30));
      fresh(3, round * 7 + 1);
      copy(dist, 40 + rnd(2000));
      fresh(1, round * 7 + 2);
      copy(dist + 1, 6 + rnd(20));  // previous distance plus one
      fresh(2, round * 7 + 3);
      copy(dist, 5 + rnd(20));
      fresh(1, round * 7 + 4);
      copy(dist + 1, 100 + rnd(500));
      fresh(5, round * 7 + 5);
    }
  }
  return d;
}

TEST(LzEncode, MatchingModeUsesEveryCodeForm) {
  const std::vector<uint8_t> data = VariedData();
  const std::vector<uint8_t> block = LzEncode(data.data(), data.size(), LzEncodeMode::kMatching);
  const std::map<std::string, int> forms = ItemForms(block);
  for (const char* form : {"lit", "esc", "m00", "m01", "m02", "m03", "m10", "m11", "m12", "m13"}) {
    EXPECT_GT(forms.count(form) ? forms.at(form) : 0, 0) << form;
  }
  std::vector<uint8_t> out(data.size());
  const LzResult r = LzDecode(block.data(), block.size(), out.data(), out.size());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(out, data);
}

TEST(LzEncode, LiteralModeWritesOnlyLiterals) {
  const std::vector<uint8_t> data = NoiseBytes(5000, 3);
  const std::vector<uint8_t> block = LzEncode(data.data(), data.size(), LzEncodeMode::kLiteralOnly);
  const std::map<std::string, int> forms = ItemForms(block);
  for (const auto& [form, count] : forms) EXPECT_TRUE(form == "lit" || form == "esc") << form;
}

TEST(LzEncode, RoundTrips) {
  std::vector<uint8_t> allValues(256 * 3);
  for (size_t i = 0; i < allValues.size(); ++i) allValues[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> longRuns(30000, 0);
  longRuns.insert(longRuns.end(), 20000, 0xFF);
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> inputs = {
      {"empty", {}},
      {"one byte", {0x42}},
      {"every byte value", allValues},
      {"long runs", longRuns},
      {"noise", NoiseBytes(20000, 11)},
      {"model-like", ModelLikeBytes(300000)},
      {"varied", VariedData()},
  };
  for (const auto& [name, data] : inputs) {
    for (LzEncodeMode mode : {LzEncodeMode::kLiteralOnly, LzEncodeMode::kMatching}) {
      SCOPED_TRACE(std::string(name) + (mode == LzEncodeMode::kMatching ? " matching" : " literal"));
      const std::vector<uint8_t> block = LzEncode(data.data(), data.size(), mode);
      LzHeader h;
      ASSERT_TRUE(ReadLzHeader(block.data(), block.size(), &h));
      EXPECT_EQ(h.decodedSize, data.size());
      EXPECT_EQ(h.encodedSize, block.size());
      std::vector<uint8_t> out(data.size());
      uint8_t none = 0;
      const LzResult r = LzDecode(block.data(), block.size(), out.empty() ? &none : out.data(), out.size());
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_EQ(out, data);
      EXPECT_EQ(LzBodyOutputSize(block.data(), block.size()), static_cast<int64_t>(data.size()));
    }
  }
}

TEST(LzEncode, MatchingShrinksRepetitiveData) {
  const std::vector<uint8_t> data = ModelLikeBytes(200000);
  const std::vector<uint8_t> block = LzEncode(data.data(), data.size(), LzEncodeMode::kMatching);
  EXPECT_LT(block.size(), data.size() / 2);
}

}  // namespace
