#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "apps/cli/cli.h"

namespace kelvora::testing {

// What one command line of the companion printed and returned.
struct CliOutcome {
  int exit_status;
  std::string out;
  std::string err;
};

inline CliOutcome RunCli(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = cli::Run(arguments, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace kelvora::testing
