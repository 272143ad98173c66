#pragma once
// The folders a command that plays runs reads and writes: the built-in resources (--assets, plus the
// songs the build generates) and, only when asked with --data-dir, a preferences store on disk; without
// it the store lives in memory, so test and tool runs leave no best scores behind.
#include "app/CommandLine.h"

namespace app {

void UseRunFolders(const CommandLine& line);

}  // namespace app
