#pragma once
// Programmer errors: an assert that says why. Kept in release builds, since a broken invariant in a run
// is better stopped than played on.
#include <cstdio>
#include <cstdlib>

#define PH_ASSERT(condition, why)                                                                   \
  do {                                                                                              \
    if (!(condition)) {                                                                             \
      std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, #condition, why); \
      std::abort();                                                                                 \
    }                                                                                               \
  } while (0)
