// Writes the seed corpora of the fuzz targets: DIR/lz_decode_fuzz/*,
// DIR/dxa_open_fuzz/*, DIR/mv1_reader_fuzz/*, DIR/pmd_vmd_fuzz/* and
// DIR/image_decode_fuzz/*, made by our own encoder, archive writer, model
// writers and picture writers.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "image_seeds.h"
#include "kitformats/dxa_writer.h"
#include "kitformats/lz.h"
#include "mv1_seeds.h"
#include "pmd_vmd_seeds.h"
#include "tools/tool_args.h"

namespace {

// A file that cannot be opened is skipped without a message, and that seed is simply absent.
void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Produces deterministic bytes from a linear congruential step. Each step appends a run of 1 to 16
// bytes (top four bits plus one), in which every third byte is b and the others are the current
// length's low byte. Once more than 40 bytes exist, one step in eight (low three bits zero)
// appends 12 bytes copied from earlier, which gives the matching encoder repeats to find. An n of
// 0 returns empty.
std::vector<uint8_t> Sample(size_t n, uint32_t seed) {
  std::vector<uint8_t> out;
  uint32_t x = seed;
  while (out.size() < n) {
    x = x * 1103515245u + 12345u;
    const size_t run = 1 + (x >> 28);
    const uint8_t b = static_cast<uint8_t>(x >> 16);
    for (size_t i = 0; i < run && out.size() < n; ++i) out.push_back(i % 3 == 0 ? b : static_cast<uint8_t>(out.size()));
    if (out.size() > 40 && (x & 7) == 0) {
      // from < size - 20, so from + 11 stays within the bytes already present. The size > 40 test
      // keeps the modulus above 20.
      const size_t from = (x >> 8) % (out.size() - 20);
      for (size_t i = 0; i < 12 && out.size() < n; ++i) out.push_back(out[from + i]);
    }
  }
  return out;
}

// The bytes of a C string, without its terminating zero.
std::vector<uint8_t> Text(const char* s) { return std::vector<uint8_t>(s, s + std::char_traits<char>::length(s)); }

}  // namespace

int main(int argc, char** argv) {
  static constexpr const char* kUsage =
      "usage: qv_fuzz_seeds DIRECTORY\n"
      "  writes the seed corpora of the fuzz targets into DIRECTORY\n";
  const ToolArguments args = ParseToolArguments(argc, argv, {});
  // A non-negative answer means help was shown or the arguments were bad, and it becomes the exit
  // code.
  if (const int answer = AnswerHelpOrBadUse(args, "qv_fuzz_seeds", kUsage); answer >= 0) return answer;
  if (args.positional.size() != 1) return BadUse("qv_fuzz_seeds", "one DIRECTORY is needed", kUsage);
  const std::filesystem::path root = args.positional[0];
  const std::filesystem::path lz = root / "lz_decode_fuzz";
  const std::filesystem::path dxa = root / "dxa_open_fuzz";
  std::filesystem::create_directories(lz);
  std::filesystem::create_directories(dxa);

  int n = 0;
  // Sizes 0 and 1 give an empty block and a one-byte block. Seeding with size + 1 gives each size
  // its own sequence. The five sizes in two modes write seed0 to seed9.
  for (size_t size : {0, 1, 40, 300, 2000}) {
    const std::vector<uint8_t> data = Sample(size, static_cast<uint32_t>(size) + 1);
    for (LzEncodeMode mode : {LzEncodeMode::kLiteralOnly, LzEncodeMode::kMatching}) {
      Write(lz / ("seed" + std::to_string(n++)), LzEncode(data.data(), data.size(), mode));
    }
  }

  ArchiveKeyString game;
  StoreArchiveKeyString(&game, "VOXT");
  // The archive tree holds a 300-byte file and a subdirectory with a short text and a file whose
  // name has raw non-ASCII bytes. It also holds an empty file, e.
  const DxaWriteEntry tree =
      DxaDir("", {DxaFile("a.bin", Sample(300, 7)),
                  DxaDir("Face", {DxaFile("b.png", Text("face b")), DxaFile("\x95\x5C.txt", Sample(100, 3))}),
                  DxaFile("e", {})});
  // Numbering restarts because these seeds go to a different directory.
  n = 0;
  // Versions 0 to 4, each uncompressed and compressed, make ten archives. Only version 3 uses
  // FallbackArchiveKey, and the others use the key derived from the key string.
  for (uint16_t version = 0; version <= 4; ++version) {
    for (bool compress : {false, true}) {
      DxaWriteOptions options;
      options.version = version;
      options.compress = compress;
      options.key = version == 3 ? FallbackArchiveKey() : DeriveArchiveKey(game);
      Write(dxa / ("seed" + std::to_string(n++)), BuildDxaArchive(tree, options));
    }
  }
  // Each of these writers creates its own directory.
  WriteMv1Seeds(root / "mv1_reader_fuzz");
  WritePmdVmdSeeds(root / "pmd_vmd_fuzz");
  image_seeds::WriteImageSeeds(root / "image_decode_fuzz");
  return 0;
}
