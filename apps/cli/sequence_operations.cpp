/*
 * Wires sequence patterns and stamps into the command line. Pattern and fill arguments go through
 * one reader each, shared by the handler and its check, so both accept the same text. A stamp is
 * loaded into the state first, and the put and fill operations then use it from there.
 */
#include <limits>
#include <string>
#include <vector>

#include "apps/cli/cli.h"
#include "core/message_text.h"
#include "sequence/sequence_patterns.h"
#include "sequence/stamps.h"

namespace kelvora::cli {

namespace {

Status ReadPattern(const std::string& argument, int& pattern) {
  std::vector<long long> values;
  if (Status status = ParseIntegers(argument, 1, values); !status) return status;
  // The value ends up in a 16-bit field, so it is tested while still a long long: 40000 is refused
  // here, where a plain cast would turn it into -25536.
  if (values[0] < std::numeric_limits<std::int16_t>::min() ||
      values[0] > std::numeric_limits<std::int16_t>::max()) {
    return Status::Error("the pattern " + argument + " does not fit in 16 bits.");
  }
  pattern = static_cast<int>(values[0]);
  return Status::Ok();
}

Status FromRun(const SequenceRun& run) {
  switch (run.end) {
    case SequenceEnd::Done:
    // Items left to a send that is already running count as success, as that send is the one to
    // deliver them.
    case SequenceEnd::LeftToRunningSend:
      return Status::Ok();
    case SequenceEnd::Stopped:
      return Status::Error("stopped before the end.");
    case SequenceEnd::Refused:
      // A refusal leaves the switch and shares the final return, which carries the run's message;
      // so would a value outside the enumeration.
      break;
  }
  return Status::Error(run.message);
}

Status Sequence(Context& context, const std::string& argument) {
  int pattern = 0;
  if (Status status = ReadPattern(argument, pattern); !status) return status;
  // The generator receives no pattern argument, so the pattern has to be in the state before the
  // call. It stays there afterwards.
  context.state.SequencePattern = static_cast<std::int16_t>(pattern);
  return FromRun(GenerateAndSendSequence(context.state, context.host));
}

Status ListItems(Context& context, const std::string& argument) {
  int pattern = 0;
  if (Status status = ReadPattern(argument, pattern); !status) return status;
  // Declared outside the callback so that its buffer can be reused from item to item.
  std::string line;
  const bool listed = ListSequence(context.state, pattern, [&](const SequenceItem& item) {
    line = ItemText(item);
    line += '\n';
    context.out << line;
  });
  // False from the listing means the item limit was exceeded, which is reported as an error.
  if (!listed) {
    return Status::Error("the sequence would hold more than " +
                         std::to_string(kMaxSequenceItems) + " cells.");
  }
  return Status::Ok();
}

Status StampSave(Context& context, const std::string& path) {
  return SaveStamp(context.state, path);
}

Status StampLoad(Context& context, const std::string& path) {
  return LoadStamp(context.state, path);
}

// The result of the put is deliberately dropped, so this operation reports success whatever came
// of it.
Status StampPut(Context& context, const std::string&) {
  (void)PutStamp(context.state, context.host);
  return Status::Ok();
}

Status CheckPattern(const std::string& argument, LineCheck& /*line*/) {
  int pattern = 0;
  return ReadPattern(argument, pattern);
}

// "T1,T2,T3" as the three boxes of the stamp fill.
Status ReadFillSettings(const std::string& argument, FillSettings& settings) {
  std::vector<std::string> boxes;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t comma = argument.find(',', begin);
    // With no further comma the length is npos, which takes the rest of the text. Empty boxes are
    // kept: "1,,3" gives "1", "" and "3", and the parser called below decides on the empty one.
    boxes.push_back(argument.substr(begin, comma == std::string::npos ? comma : comma - begin));
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  // A trailing comma adds an empty fourth box, so "1,2,3," is refused here.
  if (boxes.size() != 3) return Status::Error(Quoted(argument) + " is not three values T1,T2,T3");
  return ParseFillSettings(boxes[0], boxes[1], boxes[2], settings);
}

Status CheckFillSettings(const std::string& argument, LineCheck& /*line*/) {
  FillSettings settings;
  return ReadFillSettings(argument, settings);
}

Status StampFill(Context& context, const std::string& argument) {
  FillSettings settings;
  // Reading the settings first means a bad argument returns before a cell is touched.
  if (Status status = ReadFillSettings(argument, settings); !status) return status;
  (void)FillStamps(context.state, context.host, settings);
  return Status::Ok();
}

}  // namespace

std::vector<Operation> SequenceOperations() {
  return {
      {"--sequence", "P",
       "Generates sequence pattern P (0..3 Smart Patterns, 10 rows, 11 columns, 12 diagonals) "
       "and sends it, as the Enter key does.",
       true, Sequence, false, CheckPattern},
      {"--list-sequence", "P", "Prints the items pattern P generates, one per line, unsent.",
       true, ListItems, false, CheckPattern},
      {"--stamp-save", "FILE", "Saves the edge cells of the selection as a sequence file.", true,
       StampSave, false, CheckFileName},
      {"--stamp-load", "FILE", "Loads a sequence file as the stamp.", false, StampLoad, false,
       CheckFileName},
      {"--stamp-put", "", "Toggles the stamp's cells with its anchor at the cursor.", true,
       StampPut},
      {"--stamp-fill", "T1,T2,T3",
       "Puts the stamp along a diagonal: column offset T1, step T2, row offset T3.", true,
       StampFill, false, CheckFillSettings},
  };
}

}  // namespace kelvora::cli
