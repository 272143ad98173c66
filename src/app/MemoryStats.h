#pragma once
// The memory line that --stats prints at the end: the process's peak resident set (what `time -v` calls
// the maximum resident set size), and how the resident set splits now between mapped files (the
// libraries' pages, the GPU driver's among them) and the process's own memory.
namespace app {

void PrintMemoryStats();

}  // namespace app
