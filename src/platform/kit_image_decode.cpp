#include "platform/kit_image_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

bool ImageSizeAcceptable(int64_t width, int64_t height, std::string* error) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
      width * height > kMaxImagePixels) {
    *error = "image size " + std::to_string(width) + " x " + std::to_string(height) + " refused";
    return false;
  }
  return true;
}

namespace {

// Frees libpng's state of a simplified read, whichever way it ends.
struct PngImageGuard {
  png_image* image;
  ~PngImageGuard() { png_image_free(image); }
};

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the decoder with the message kept.
struct JpegErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool dataMissing;
};

void JpegErrorExit(j_common_ptr info) {
  JpegErrorManager* manager = reinterpret_cast<JpegErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  std::longjmp(manager->jump, 1);
}

// Warnings are not printed. Picture data that runs out before the picture
// is complete (the file ends, or an end or restart marker comes early), which
// libjpeg pads with grey and only warns about, makes the file count as
// damaged.
void JpegWarning(j_common_ptr info, int level) {
  const int code = info->err->msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) {
    reinterpret_cast<JpegErrorManager*>(info->err)->dataMissing = true;
  }
}

bool JpegDataMissing(JpegErrorManager* manager) {
  if (!manager->dataMissing) return false;
  std::snprintf(manager->message, sizeof manager->message, "picture data ends before the picture does");
  return true;
}

// Everything that lives across setjmp is plain data owned by the caller, so
// a jump skips no destructor. Returns false with manager->message set.
bool JpegReadRgb(jpeg_decompress_struct* info, JpegErrorManager* manager, const uint8_t* data, size_t size,
                 std::vector<uint8_t>* rgb, int* width, int* height, bool* sizeRefused) {
  if (setjmp(manager->jump)) return false;
  jpeg_create_decompress(info);
  jpeg_mem_src(info, data, static_cast<unsigned long>(size));
  jpeg_read_header(info, TRUE);
  info->out_color_space = JCS_RGB;
  if (info->image_width == 0 || info->image_height == 0 || info->image_width > kMaxImageSide ||
      info->image_height > kMaxImageSide || int64_t{info->image_width} * info->image_height > kMaxImagePixels) {
    *sizeRefused = true;
    *width = static_cast<int>(info->image_width);
    *height = static_cast<int>(info->image_height);
    return false;
  }
  // A progressive file is read whole here; a missing part fails it before
  // any pixel memory is taken.
  jpeg_start_decompress(info);
  if (JpegDataMissing(manager)) return false;
  if (info->output_components != 3) {
    std::snprintf(manager->message, sizeof manager->message, "unexpected JPEG component count %d",
                  info->output_components);
    return false;
  }
  *width = static_cast<int>(info->output_width);
  *height = static_cast<int>(info->output_height);
  const size_t stride = static_cast<size_t>(*width) * 3;
  rgb->resize(stride * static_cast<size_t>(*height));
  // Stops at the first row whose data is missing rather than decoding the
  // grey rest of a picture the file only claims.
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = rgb->data() + stride * info->output_scanline;
    jpeg_read_scanlines(info, &row, 1);
    if (JpegDataMissing(manager)) return false;
  }
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, DecodedImage* out, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  PngImageGuard guard{&image};
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    *error = std::string("PNG header: ") + image.message;
    return false;
  }
  if (!ImageSizeAcceptable(image.width, image.height, error)) return false;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    *error = std::string("PNG data: ") + image.message;
    return false;
  }
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->rgba = std::move(pixels);
  return true;
}

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage* out, std::string* error) {
  jpeg_decompress_struct info;
  JpegErrorManager manager;
  std::memset(&info, 0, sizeof info);
  std::memset(&manager, 0, sizeof manager);
  info.err = jpeg_std_error(&manager.base);
  manager.base.error_exit = JpegErrorExit;
  manager.base.emit_message = JpegWarning;
  std::vector<uint8_t> rgb;
  int width = 0;
  int height = 0;
  bool sizeRefused = false;
  const bool ok = JpegReadRgb(&info, &manager, data, size, &rgb, &width, &height, &sizeRefused);
  jpeg_destroy_decompress(&info);
  if (!ok) {
    if (sizeRefused) return ImageSizeAcceptable(width, height, error);
    *error = std::string("JPEG: ") + manager.message;
    return false;
  }
  out->width = width;
  out->height = height;
  out->rgba.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
    out->rgba[i * 4 + 0] = rgb[i * 3 + 0];
    out->rgba[i * 4 + 1] = rgb[i * 3 + 1];
    out->rgba[i * 4 + 2] = rgb[i * 3 + 2];
    out->rgba[i * 4 + 3] = 255;
  }
  return true;
}

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage* out, std::string* error) {
  static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (data && size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return DecodePng(data, size, out, error);
  if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    return DecodeJpeg(data, size, out, error);
  }
  if (data && size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, out, error);
  *error = "not a PNG, JPEG or BMP file";
  return false;
}
