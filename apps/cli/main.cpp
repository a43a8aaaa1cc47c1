/*
 * Passes the arguments, without the program name, to Run and returns its exit code.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "apps/cli/cli.h"

int main(int argc, char* argv[]) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return kelvora::cli::Run(arguments, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
