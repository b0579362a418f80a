// Reads MV1 model files (the kit's binary model format) into a ModelBase.
//
// Model files come from outside, so every offset, link, count and total is
// checked against the decoded bytes: a list that leaves the image, loops or
// runs past its count, an index past its array or a total too small for the
// records fails the load, and nothing is read or written out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kitformats/model_base.h"

// Loads one texture of a model while the model loads (and may keep its
// decoded picture in the texture); false fails the load. The texture's
// colourPath and alphaPath are already resolved against the model's
// directory; its flags (bits 0 and 1) and loader values are the texture's
// own, flag is the request's textureFlag.
using ModelTextureLoader = bool (*)(void* context, ModelTexture& texture, int flag);

// What ModelLoad hands to each model reader.
struct ModelReadRequest {
  const uint8_t* image = nullptr;  // the whole file
  size_t size = 0;
  std::string path;                          // as the caller passed it
  std::string fileName;                      // without extension
  std::string directory;                     // the model's directory, or ""
  int textureFlag = 0;                       // passed to the texture loader
  ModelTextureLoader loadTexture = nullptr;  // null: textures are not loaded
  void* textureContext = nullptr;
};

enum class Mv1Status {
  kOk,
  kNotMv1,         // no "MV11" magic: another reader may accept the file
  kDamaged,        // the file is malformed; the message says where
  kTextureFailed,  // a texture could not be loaded (or names a path outside)
  kNoMemory,       // no memory for the decoded image
};

struct Mv1ReadResult {
  Mv1Status status = Mv1Status::kNotMv1;
  std::string message;      // why the load failed ("" otherwise)
  std::string textureName;  // kTextureFailed: the texture's name (code page 932)
};

// Reads a whole MV1 file. On success *out holds the model; on failure *out
// is left empty.
Mv1ReadResult Mv1Reader(const ModelReadRequest& request, ModelBase* out);

// The decoded image: the magic, then the expanded body.
struct Mv1Image {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
};
enum class Mv1Expand { kOk, kDamaged, kNoMemory };
// Expands the LZ block that follows the magic into an image that starts with
// the magic (the layout every offset counts from). kDamaged when the block is
// malformed or its decoded size is not what its body decodes to; kNoMemory
// when the image cannot be allocated.
Mv1Expand Mv1ExpandImage(const uint8_t* file, size_t size, Mv1Image* image);

// Builds the model from a decoded image (magic included).
Mv1ReadResult Mv1ReadImage(const uint8_t* image, size_t size, const ModelReadRequest& request, ModelBase* out);

// The model's directory as the reader keeps it: "" stays "", otherwise it
// ends with "/" or "\".
std::string Mv1ModelDirectory(const std::string& directory);
