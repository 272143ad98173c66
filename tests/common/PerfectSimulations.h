#pragma once
// The perfect bot's whole runs of a set of levels, checked the same way everywhere: `pulsehop simulate`
// once per argument list, and each run must finish with every tile Perfect.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/ProcessRun.h"

namespace testing_process {

#ifdef PH_BINARY
// Six at a time, each worker taking the next run as it is done: each run is one process on its own core.
inline void ExpectPerfectSimulations(const std::vector<std::vector<std::string>>& runs) {
  std::vector<Outcome> outcomes(runs.size());
  std::atomic<std::size_t> next = 0;
  std::vector<std::future<void>> workers;
  for (int w = 0; w < 6; ++w)
    workers.push_back(std::async(std::launch::async, [&] {
      for (std::size_t i; (i = next++) < runs.size();) outcomes[i] = RunCommand("simulate", runs[i]);
    }));
  for (auto& worker : workers) worker.get();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Outcome& outcome = outcomes[i];
    SCOPED_TRACE(Describe(runs[i]));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto result = nlohmann::json::parse(outcome.out, nullptr, false);
    EXPECT_EQ(result["state"], "finished") << outcome.out;
    EXPECT_EQ(result["perfect"], result["tiles"]) << outcome.out;
  }
}
#endif

}  // namespace testing_process
