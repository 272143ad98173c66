#pragma once
// Screenshots: the last drawn frame read back and written as PNG.
#include <string>

#include "engine/render/Image.h"

namespace engine {

class RenderDevice;

class Screenshot {
 public:
  // Writes a picture as an 8-bit RGBA PNG; false (and a log line) when it is empty or cannot be written.
  static bool WritePng(const Image& image, const std::string& path);
  // Reads the device's last frame and writes it; false on a device without pixels.
  static bool Capture(RenderDevice& device, const std::string& path);
};

}  // namespace engine
