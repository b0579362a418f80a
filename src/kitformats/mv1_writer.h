// Writes a ModelBase as an MV1 model file: for test fixtures, stand-in data
// and tools. Every encoding the reader supports is chosen by the model's own
// fields: a frame's vertexFormat (position, weight and normal codings and the
// weight slots), a mesh's vertexFlags (index widths, UV coding, shared colour,
// toon-edge bits), a triangle list's widths and a key set's flags. Reading
// the written file gives the model back (up to the precision of the
// quantised codings).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kitformats/model_base.h"
#include "kitformats/mv1_format.h"

struct Mv1KeyQuantChoice {
  std::optional<KeyQuantHeader> times;   // else chosen from the times
  std::optional<KeyQuantHeader> values;  // else chosen from the values
};

struct Mv1WriteOptions {
  // Links every record list from its highest index down (the file's list
  // order then differs from the index order).
  bool reverseListOrder = false;
  // Per key set (by index), fixed quantisation headers.
  std::vector<Mv1KeyQuantChoice> keyQuant;
};

// The decoded image: the magic, the header and the records (offsets count
// from the magic). Empty when the model cannot be written (a count that does
// not fit its coding, a frame whose vertices do not fit its ranges).
std::vector<uint8_t> Mv1WriteImage(const ModelBase& model, const Mv1WriteOptions& options = {});

// A whole file: the magic and the LZ-compressed rest of the image.
std::vector<uint8_t> Mv1WriteFile(const ModelBase& model, const Mv1WriteOptions& options = {});
// The same from an image made by Mv1WriteImage (or edited from one).
std::vector<uint8_t> Mv1PackImage(const std::vector<uint8_t>& image);

// A quantisation header that covers [low, high] with 16-bit steps.
KeyQuantHeader ChooseKeyQuantHeader(float low, float high);
