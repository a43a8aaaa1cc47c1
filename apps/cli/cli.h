#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "apps/cli/cli_host.h"
#include "core/graph_state.h"
#include "core/status.h"
#include "core/undo_history.h"

namespace kelvora::cli {

// What an operation works on: the one in-memory matrix of the run.
struct Context {
  GraphState& state;
  CliHost& host;
  std::ostream& out;
  // Every operation that changes N, D or a cell is one step of it.
  UndoHistory& history;
};

// What the check of the whole command line knows before anything runs.
struct LineCheck {
  // N as set by an earlier --size; nothing after an operation that may
  // bring another size (one that needs no matrix: --load, --import, ...).
  std::optional<int> size;
};

struct Operation {
  std::string name;                   // such as "--toggle"
  std::string argument;               // such as "A,B"; empty when it takes none
  std::string help;                   // one line
  bool needs_matrix = true;           // refused before --size, --load or --import
  std::function<Status(Context&, const std::string& argument)> run;
  bool keeps_history = false;         // true for --undo and --redo, which are no step
  // Checks the argument before the first operation runs, so that a bad one
  // further on stops the run before anything is written. Optional.
  std::function<Status(const std::string& argument, LineCheck& line)> check = nullptr;
};

// The operations of each group of procedures.
std::vector<Operation> CoreOperations();
std::vector<Operation> ToolboxOperations();
std::vector<Operation> RandomFillOperations();
std::vector<Operation> BlockFillOperations();
std::vector<Operation> ViewOperations();
std::vector<Operation> AnalysisOperations();
std::vector<Operation> SequenceOperations();
std::vector<Operation> HistoryOperations();
std::vector<Operation> Graph6Operations();
std::vector<Operation> SelectionOperations();
std::vector<Operation> PermutationOperations();

// Every operation the tool knows, in the order --help lists them.
std::vector<Operation> AllOperations();

// Runs the operations named by `arguments` (without the program name) in
// order. The whole command line is checked before the first one runs; the
// first failure stops the run. Every error goes to `err` as one line
// "kelvora-cli: OPERATION: message", the message in lower case without a
// full stop. Returns the exit status.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
        bool progress_on_terminal = false);

// Helpers for operations that take numbers: "A,B" and the like. A number
// too large for a whole number is refused as too large.
Status ParseIntegers(const std::string& text, std::size_t count, std::vector<long long>& values);
Status ParseReal(const std::string& text, double& value);

// Two vertex numbers "A,B" within 1..size.
Status ParseVertexPair(const std::string& text, int size, int& a, int& b);

// The checks of common arguments: a file name that is not empty, and a pair
// of different vertex numbers "A,B" within the size the line knows (1..3250
// when it knows none).
Status CheckFileName(const std::string& argument, LineCheck& line);
Status CheckVertexPair(const std::string& argument, LineCheck& line);

// The program's version, as --version prints it.
const char* Version();

}  // namespace kelvora::cli
