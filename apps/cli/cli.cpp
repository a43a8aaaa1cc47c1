/*
 * Turns a command line into a sequence of operations on one matrix and runs them. Run works in
 * three passes: it matches names and collects arguments, then checks the whole line without
 * touching a matrix, then executes the steps against one shared Context. The parsing helpers serve
 * both the checks and the operations themselves, because an argument checked against a guessed
 * size must be checked again against the real one. A failure in any pass prints one line and ends
 * the run with status 1.
 */
#include "apps/cli/cli.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "core/message_text.h"

#ifndef KELVORA_VERSION
// Used when the build defines no version; --version then prints "kelvora-cli unknown".
#define KELVORA_VERSION "unknown"
#endif

namespace kelvora::cli {

std::vector<Operation> AllOperations() {
  // Each group is returned by value and lives until its loop ends, so its operations can be moved
  // out rather than copied.
  std::vector<Operation> all = CoreOperations();
  for (Operation& operation : Graph6Operations()) all.push_back(std::move(operation));
  for (Operation& operation : ToolboxOperations()) all.push_back(std::move(operation));
  for (Operation& operation : RandomFillOperations()) all.push_back(std::move(operation));
  for (Operation& operation : BlockFillOperations()) all.push_back(std::move(operation));
  for (Operation& operation : ViewOperations()) all.push_back(std::move(operation));
  for (Operation& operation : AnalysisOperations()) all.push_back(std::move(operation));
  for (Operation& operation : SequenceOperations()) all.push_back(std::move(operation));
  for (Operation& operation : SelectionOperations()) all.push_back(std::move(operation));
  for (Operation& operation : HistoryOperations()) all.push_back(std::move(operation));
  for (Operation& operation : PermutationOperations()) all.push_back(std::move(operation));
  return all;
}

const char* Version() { return KELVORA_VERSION; }

// Fields are cut at the commas and each must be consumed to its last character, so "3,,5", "7,"
// and "4x" are refused, and so is " 5", since from_chars skips no blanks. On failure, values may
// hold the fields read so far, so callers must look at the Status first.
Status ParseIntegers(const std::string& text, std::size_t count, std::vector<long long>& values) {
  values.clear();
  const Status not_a_list = Status::Error(Quoted(text) + " is not a list of " +
                                          std::to_string(count) +
                                          " whole numbers separated by commas");
  std::size_t begin = 0;
  for (;;) {
    const std::size_t comma = text.find(',', begin);
    const std::string field =
        text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
    long long value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // On overflow from_chars still moves past all the digits. Testing the end keeps "too large"
    // for fields made of digits alone: twenty nines followed by an x are reported as not a list.
    if (error == std::errc::result_out_of_range && end == field.data() + field.size()) {
      return Status::Error(Quoted(field) + " is too large");
    }
    if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
      return not_a_list;
    }
    values.push_back(value);
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  // The count is compared only after the whole text is read, so "1,2,3" for a pair is refused
  // here.
  if (values.size() != count) return not_a_list;
  return Status::Ok();
}

Status ParseReal(const std::string& text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range && end == text.data() + text.size()) {
    return Status::Error(Quoted(text) + " is too large");
  }
  // from_chars also accepts "inf" and "nan", which the finiteness test turns away.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return Status::Error(Quoted(text) + " is not a number");
  }
  return Status::Ok();
}

Status CheckFileName(const std::string& argument, LineCheck& /*line*/) {
  if (argument.empty()) return Status::Error("the file name is empty");
  return Status::Ok();
}

Status ParseVertexPair(const std::string& text, int size, int& a, int& b) {
  std::vector<long long> values;
  if (Status status = ParseIntegers(text, 2, values); !status) return status;
  for (long long value : values) {
    // The range is tested on the long long values, so the casts below cannot cut a number short,
    // and a and b are written only when both vertices pass.
    if (value < 1 || value > size) {
      return Status::Error("the vertex " + std::to_string(value) + " lies outside 1.." +
                           std::to_string(size) + "; the matrix is unchanged");
    }
  }
  a = static_cast<int>(values[0]);
  b = static_cast<int>(values[1]);
  return Status::Ok();
}

Status CheckVertexPair(const std::string& argument, LineCheck& line) {
  int a = 0;
  int b = 0;
  // The numbers are thrown away, as only the Status matters here. While the size is unknown, the
  // largest possible one serves as the bound, and the operation tests again with the real size.
  return ParseVertexPair(argument, line.size.value_or(GraphState::kMaxSize), a, b);
}

namespace {

constexpr const char* kProgram = "kelvora-cli: ";

std::string Usage(const std::vector<Operation>& operations) {
  std::string text =
      "Usage: kelvora-cli OPERATION...\n"
      "Runs the operations in order on one matrix. The whole command line is\n"
      "checked first; the first failure stops the run with exit status 1.\n\n"
      "Operations:\n";
  for (const Operation& operation : operations) {
    std::string left = operation.name == "--help" ? "  -h, --help" : "  " + operation.name;
    if (!operation.argument.empty()) left += " " + operation.argument;
    // Help texts line up at column 28. "  --select ROW,COL,ROWS,COLS" is already 28 characters
    // long, so it gets two blanks instead of padding.
    if (left.size() < 28) left.resize(28, ' ');
    else left += "  ";
    text += left + operation.help + "\n";
  }
  return text;
}

bool Informs(const Operation& operation) {
  return operation.name == "--help" || operation.name == "--version";
}

}  // namespace

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
        bool progress_on_terminal) {
  const std::vector<Operation> operations = AllOperations();
  // Steps point into operations, which must therefore stay unchanged for as long as they are used.
  struct Step {
    const Operation* operation;
    std::string argument;
  };
  auto fail = [&err](const std::string& where, const std::string& message) {
    err << kProgram << where << ": " << CommandLineText(message) << "\n";
    return 1;
  };

  std::vector<Step> steps;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i] == "-h" ? std::string("--help") : arguments[i];
    const Operation* found = nullptr;
    for (const Operation& operation : operations) {
      if (operation.name == name) found = &operation;
    }
    if (found == nullptr) return fail(Printable(arguments[i]), "unknown operation (see --help)");
    Step step{found, {}};
    if (!found->argument.empty()) {
      if (i + 1 >= arguments.size()) {
        return fail(found->name, "missing argument " + found->argument);
      }
      // The next word is taken as the argument whatever it looks like, so "--toggle --size" hands
      // "--size" to --toggle, whose check then refuses it.
      step.argument = arguments[++i];
    }
    steps.push_back(step);
  }
  if (steps.empty()) {
    err << Usage(operations);
    return 1;
  }

  // Every argument is checked before the first operation runs.
  LineCheck line;
  bool matrix = false;
  for (const Step& step : steps) {
    const Operation& operation = *step.operation;
    if (Informs(operation)) continue;
    // The size must be forgotten before the check runs, because the check of --size sets it anew.
    // After "--size 5" a "--toggle 6,1" fails here; with a --load in between, the bound is 3250
    // and the vertex is judged when the step runs.
    if (!operation.needs_matrix) line.size.reset();
    if (operation.needs_matrix && !matrix) {
      return fail(operation.name, "there is no matrix yet; start with --size, --load or --import");
    }
    if (operation.check) {
      if (const Status status = operation.check(step.argument, line); !status) {
        return fail(operation.name, status.message());
      }
    }
    // From here on the line is taken to have a matrix; whether one really exists is tested again
    // before each step that needs it.
    if (!operation.needs_matrix) matrix = true;
  }

  GraphState state;
  CliHost host(out, err, progress_on_terminal);
  UndoHistory history;
  Context context{state, host, out, history};
  // Only a line that takes something back needs the history, whose copy
  // and comparisons would otherwise cost every operation time for nothing.
  const bool keep_history = std::any_of(steps.begin(), steps.end(), [](const Step& step) {
    return step.operation->keeps_history;
  });
  for (const Step& step : steps) {
    const Operation& operation = *step.operation;
    // These two are handled by name, since their run member is empty and calling it would throw.
    if (operation.name == "--help") {
      out << Usage(operations);
      continue;
    }
    if (operation.name == "--version") {
      out << "kelvora-cli " << Version() << "\n";
      continue;
    }
    if (operation.needs_matrix && state.GraphSize == 0) {
      return fail(operation.name, "there is no matrix yet; start with --size, --load or --import");
    }
    // Taken before the operation, which may itself move the cursor or selection.
    const ViewPlace before = ViewPlace::Of(state);
    host.SetOperation(operation.name);
    const Status status = operation.run(context, step.argument);
    // Clears the percentage before an error or the next operation's output is written.
    host.FinishProgress();
    if (keep_history && !operation.keeps_history) history.Record(state, operation.name, before);
    // Earlier steps are not taken back: a file that one of them saved stays.
    if (!status) return fail(operation.name, status.message());
  }
  return 0;
}

}  // namespace kelvora::cli
