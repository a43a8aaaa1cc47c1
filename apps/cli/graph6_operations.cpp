/*
 * Moves graphs between the matrix and graph6 or sparse6 data, in files or through the standard
 * streams. An import splits its argument into a path and a graph number, then either hands the
 * path on or reads standard input and passes the bytes. An export either hands the path on or
 * encodes the matrix and writes it to the run's output. In both directions "-" in place of a path
 * selects the stream.
 */
#include <charconv>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "apps/cli/cli.h"
#include "core/graph6.h"
#include "core/message_text.h"

namespace kelvora::cli {

namespace {

// "FILE" or "FILE,K": the file and the graph's number in it (1 when none
// is given). A name that itself ends in a comma and digits needs ",1".
Status ParseGraphChoice(const std::string& argument, std::string& path, int& index) {
  path = argument;
  index = 1;
  const std::size_t comma = argument.rfind(',');
  // Only digits after the last comma count as a graph number. "a.g6,12" gives "a.g6" and 12, "-,3"
  // takes the third graph of standard input, and "a,b" or "a," stays a path as a whole. For a file
  // named "data,7", the argument "data,7,1" splits at the second comma.
  if (comma != std::string::npos && comma + 1 < argument.size() &&
      argument.find_first_not_of("0123456789", comma + 1) == std::string::npos) {
    long long value = 0;
    const char* begin = argument.data() + comma + 1;
    const auto [end, error] = std::from_chars(begin, argument.data() + argument.size(), value);
    // The limit of 1000000000 lies below the largest int, so the cast further down keeps the
    // value.
    if (error != std::errc() || value > 1000000000) {
      return Status::Error("the graph number " + Quoted(argument.substr(comma + 1)) +
                           " is too large");
    }
    if (value < 1) return Status::Error("graphs are numbered from 1: there is no graph 0");
    path = argument.substr(0, comma);
    index = static_cast<int>(value);
  }
  // Tested after the split, so that ",5" is refused too.
  if (path.empty()) return Status::Error("the file name is empty");
  return Status::Ok();
}

Status CheckGraphChoice(const std::string& argument, LineCheck& /*line*/) {
  std::string path;
  int index = 0;
  return ParseGraphChoice(argument, path, index);
}

// Standard input, with the same bound as a file.
Status ReadStandardInput(std::string& text) {
  text.clear();
  char buffer[1 << 16];
  // The last block is usually short, which makes read fail although bytes arrived, so gcount
  // decides as well. For 100000 bytes the loop appends 65536, then 34464, and ends when a read
  // brings none.
  while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
    // Tested after each block, so endless input is refused once it is at most one buffer over the
    // limit.
    if (text.size() > kGraph6MaxBytes) {
      return Status::Error(
          "Standard input holds more than the 256 MiB that a graph6 or sparse6 file may have.");
    }
  }
  return Status::Ok();
}

Status ImportGraph(Context& context, const std::string& argument) {
  std::string path;
  int index = 1;
  if (Status status = ParseGraphChoice(argument, path, index); !status) return status;
  if (path != "-") return ImportGraph6File(context.state, context.host, path, index);
  std::string text;
  if (Status status = ReadStandardInput(text); !status) return status;
  return ImportGraph6Bytes(context.state, context.host, text, index, "standard input");
}

Status ExportGraph(Context& context, const std::string& path, GraphFormat format) {
  if (path != "-") return ExportGraph6File(context.state, path, format);
  std::string line;
  // The graph is encoded completely before anything is written, so a failure leaves no partial
  // output.
  if (Status status = EncodeGraph(context.state.Matrix, format, line); !status) return status;
  // The output stream is the one that message texts use, so the texts of other operations on the
  // same line appear in it too.
  context.out << line << std::flush;
  return Status::Ok();
}

}  // namespace

std::vector<Operation> Graph6Operations() {
  return {
      {"--import-graph6", "FILE[,K]",
       "Imports graph K (default 1) of a graph6 or sparse6 file; - reads standard input.", false,
       ImportGraph, false, CheckGraphChoice},
      {"--export-graph6", "FILE", "Exports the graph in graph6; - writes standard output.", true,
       [](Context& c, const std::string& path) {
         return ExportGraph(c, path, GraphFormat::Graph6);
       },
       false, CheckFileName},
      {"--export-sparse6", "FILE", "Exports the graph in sparse6; - writes standard output.", true,
       [](Context& c, const std::string& path) {
         return ExportGraph(c, path, GraphFormat::Sparse6);
       },
       false, CheckFileName},
  };
}

}  // namespace kelvora::cli
