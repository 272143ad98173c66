/*
 * Hands tightly packed RGBA pixels to stb_image_write, whose implementation is compiled in here
 * with static linkage so its symbols stay private to this source.
 */
#include "engine/render/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine {

bool Screenshot::WritePng(const Image& image, const std::string& path) {
  if (image.Empty()) {
    Debug::LogWarning("Screenshot skipped: there are no pixels to write.");
    return false;
  }
  // The last argument is the row stride in bytes: 100 pixels of 4 channels make 400.
  if (!stbi_write_png(path.c_str(), image.Width(), image.Height(), 4, image.Data(), image.Width() * 4)) {
    Debug::LogError("Screenshot could not be written: " + path);
    return false;
  }
  return true;
}

bool Screenshot::Capture(RenderDevice& device, const std::string& path) { return WritePng(device.ReadPixels(), path); }

}  // namespace engine
