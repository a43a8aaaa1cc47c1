#include "apps/cli/cli.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace kelvora::cli {

std::vector<Operation> AllOperations() {
  std::vector<Operation> all = CoreOperations();
  for (Operation& operation : ToolboxOperations()) all.push_back(std::move(operation));
  for (Operation& operation : RandomFillOperations()) all.push_back(std::move(operation));
  for (Operation& operation : ViewOperations()) all.push_back(std::move(operation));
  for (Operation& operation : AnalysisOperations()) all.push_back(std::move(operation));
  for (Operation& operation : SequenceOperations()) all.push_back(std::move(operation));
  for (Operation& operation : HistoryOperations()) all.push_back(std::move(operation));
  return all;
}

Status ParseIntegers(const std::string& text, std::size_t count, std::vector<long long>& values) {
  values.clear();
  std::size_t begin = 0;
  for (;;) {
    const std::size_t comma = text.find(',', begin);
    const std::string field =
        text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
    long long value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
      return Status::Error("\"" + text + "\" is not a list of " + std::to_string(count) +
                           " whole numbers separated by commas.");
    }
    values.push_back(value);
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  if (values.size() != count) {
    return Status::Error("\"" + text + "\" is not a list of " + std::to_string(count) +
                         " whole numbers separated by commas.");
  }
  return Status::Ok();
}

Status ParseReal(const std::string& text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return Status::Error("\"" + text + "\" is not a number.");
  }
  return Status::Ok();
}

namespace {

std::string Usage(const std::vector<Operation>& operations) {
  std::string text =
      "Usage: kelvora-cli OPERATION...\n"
      "Runs the operations in order on one matrix. The first failure stops the run\n"
      "with exit status 1.\n\nOperations:\n";
  for (const Operation& operation : operations) {
    std::string left = "  " + operation.name;
    if (!operation.argument.empty()) left += " " + operation.argument;
    if (left.size() < 28) left.resize(28, ' ');
    else left += "  ";
    text += left + operation.help + "\n";
  }
  return text;
}

}  // namespace

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
        bool progress_on_terminal) {
  const std::vector<Operation> operations = AllOperations();
  struct Step {
    const Operation* operation;
    std::string argument;
  };
  std::vector<Step> steps;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Operation* found = nullptr;
    for (const Operation& operation : operations) {
      if (operation.name == arguments[i]) found = &operation;
    }
    if (found == nullptr) {
      err << "kelvora-cli: unknown operation \"" << arguments[i] << "\" (see --help)\n";
      return 1;
    }
    Step step{found, {}};
    if (!found->argument.empty()) {
      if (i + 1 >= arguments.size()) {
        err << "kelvora-cli: " << found->name << " needs an argument " << found->argument << "\n";
        return 1;
      }
      step.argument = arguments[++i];
    }
    steps.push_back(step);
  }
  if (steps.empty()) {
    err << Usage(operations);
    return 1;
  }

  GraphState state;
  CliHost host(out, err, progress_on_terminal);
  UndoHistory history;
  Context context{state, host, out, history};
  for (const Step& step : steps) {
    if (step.operation->name == "--help") {
      out << Usage(operations);
      continue;
    }
    if (step.operation->needs_matrix && state.GraphSize == 0) {
      err << "kelvora-cli: " << step.operation->name
          << ": there is no matrix yet; start with --size, --load or --import\n";
      return 1;
    }
    const ViewPlace before = ViewPlace::Of(state);
    const Status status = step.operation->run(context, step.argument);
    host.FinishProgress();
    if (!step.operation->keeps_history) history.Record(state, step.operation->name, before);
    if (!status) {
      err << "kelvora-cli: " << step.operation->name << ": " << status.message() << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace kelvora::cli
