#include "app/MemoryStats.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace app {

void PrintMemoryStats() {
  // Lines such as "VmHWM:	  118204 kB"; nothing to print without /proc.
  std::map<std::string, double> kilobytes;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    std::istringstream fields(line);
    std::string key;
    double value = 0;
    if (fields >> key >> value) kilobytes[key] = value;
  }
  if (!kilobytes.contains("VmHWM:")) return;
  // Thousands of the kilobytes /proc and `time -v` print, so the figures read as theirs do.
  auto mb = [&](const char* key) { return kilobytes[key] / 1000.0; };
  std::printf("memory: peak resident %.1f MB; resident now %.1f MB, %.1f MB of it mapped files (libraries), "
              "%.1f MB the process's own\n",
              mb("VmHWM:"), mb("VmRSS:"), mb("RssFile:"), mb("RssAnon:") + mb("RssShmem:"));
}

}  // namespace app
