// LZ decoding rate on model-like data, and the cost of reading an archive
// member against reading the same bytes as a loose file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kitformats/dxa_writer.h"
#include "kitformats/file_layer.h"
#include "kitformats/kitformats_fixtures.h"  // tests/kitformats
#include "kitformats/lz.h"

namespace {

using kitformats_test::ModelLikeBytes;

// 4 << 20 is 4,194,304 bytes; ReadWhole sizes its buffer by it and expects every read to return
// exactly that many bytes.
constexpr size_t kDataSize = 4 << 20;

// The bytes are built once, on the first call, and then shared by every benchmark, so each one
// reads or encodes the same input.
const std::vector<uint8_t>& ModelData() {
  static const std::vector<uint8_t> data = ModelLikeBytes(kDataSize);
  return data;
}

void BM_LzDecode(benchmark::State& state) {
  const std::vector<uint8_t>& data = ModelData();
  // Encoding happens before the timed loop, so only decoding is timed; the output is sized to the
  // original length to hold all of it.
  const std::vector<uint8_t> block = LzEncode(data.data(), data.size(), LzEncodeMode::kMatching);
  std::vector<uint8_t> out(data.size());
  for (auto _ : state) {
    const LzResult r = LzDecode(block.data(), block.size(), out.data(), out.size());
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(out.data());
  }
  // The rate counts decoded bytes, not the smaller compressed block.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
  // Compressed size over original size; for example, a 1 MiB block from 4 MiB gives 0.25.
  state.counters["ratio"] = static_cast<double>(block.size()) / static_cast<double>(data.size());
}
BENCHMARK(BM_LzDecode)->Unit(benchmark::kMillisecond);

void BM_LzEncode(benchmark::State& state) {
  const std::vector<uint8_t>& data = ModelData();
  // Each iteration returns a new vector, so allocating it is part of the measured time.
  for (auto _ : state) benchmark::DoNotOptimize(LzEncode(data.data(), data.size(), LzEncodeMode::kMatching));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_LzEncode)->Unit(benchmark::kMillisecond);

// One scratch directory for the file benchmarks: "loose/model.bin",
// "stored.dxa" and "packed.dxa" holding the same bytes as "model.bin".
struct FileFixture {
  kitformats_test::ScratchDir scratch;
  FileFixture() {
    kitformats_test::WriteFile("loose/model.bin", ModelData());
    DxaWriteOptions options;
    ArchiveKeyString key;
    StoreArchiveKeyString(&key, "VOXT");
    options.key = DeriveArchiveKey(key);
    const DxaWriteEntry root = DxaDir("", {DxaFile("model.bin", ModelData())});
    kitformats_test::WriteFile("stored.dxa", BuildDxaArchive(root, options));
    // The options differ only in compression, so the stored and packed reads differ by
    // decompression alone.
    options.compress = true;
    kitformats_test::WriteFile("packed.dxa", BuildDxaArchive(root, options));
  }
};

FileFixture& Files() {
  static FileFixture files;
  return files;
}

// Opens, reads whole and closes, as the kit's loaders do.
void ReadWhole(benchmark::State& state, const char* path) {
  // This builds the scratch files on first use, before the timed loop starts.
  Files();
  FileLayer layer;
  SetLayerArchiveKey(layer, "VOXT");
  std::vector<uint8_t> out(kDataSize);
  for (auto _ : state) {
    // Opening and closing sit inside the loop, so their cost is counted with the read.
    const FileStreamHandle h = LayerOpen(layer, path, 0).handle;
    const size_t n = LayerRead(layer, h, out.data(), 1, out.size());
    LayerClose(layer, h);
    if (n != kDataSize) state.SkipWithError("short read");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDataSize));
}

void BM_ReadLooseFile(benchmark::State& state) { ReadWhole(state, "loose/model.bin"); }
void BM_ReadStoredMember(benchmark::State& state) { ReadWhole(state, "stored/model.bin"); }
void BM_ReadCompressedMember(benchmark::State& state) { ReadWhole(state, "packed/model.bin"); }
BENCHMARK(BM_ReadLooseFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStoredMember)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCompressedMember)->Unit(benchmark::kMillisecond);

}  // namespace
