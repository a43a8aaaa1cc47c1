/*
 * Connects the procedures' host calls to the two streams of a command-line run. Message texts go
 * to out_, while notices and the percentage go to err_, and both kinds of text first clear a
 * percentage still showing.
 */
#include "apps/cli/cli_host.h"

#include "core/message_text.h"

namespace kelvora::cli {

CliHost::CliHost(std::ostream& out, std::ostream& err, bool progress_on_terminal)
    : out_(out), err_(err), progress_(progress_on_terminal) {}

MessageAnswer CliHost::ShowMessage(const std::string& text, const std::string& /*caption*/,
                                   MessageIcon /*icon*/, MessageButtons buttons) {
  FinishProgress();
  std::string line;
  for (char c : text) {
    if (c == '\r') {
      out_ << line << '\n';
      line.clear();
    } else {
      line += c;
    }
  }
  // The last line has no carriage return after it, so it is written here; an empty text gives one
  // empty line.
  out_ << line << '\n';
  return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

void CliHost::ShowNotice(const std::string& text) {
  FinishProgress();
  err_ << "kelvora-cli: ";
  if (!operation_.empty()) err_ << operation_ << ": ";
  err_ << CommandLineText(text) << '\n';
}

void CliHost::SetProgressMaximum(int maximum) {
  maximum_ = maximum;
  // -1 means that no percentage is showing, so the next value is printed even if it is 0.
  last_percent_ = -1;
}

void CliHost::SetProgressValue(int value) {
  if (!progress_ || maximum_ <= 0) return;
  // The product is formed in 64 bits, as 100 times 30000000 would overflow an int.
  const int percent = static_cast<int>(100LL * value / maximum_);
  if (percent == last_percent_) return;
  last_percent_ = percent;
  err_ << '\r' << percent << '%' << std::flush;
}

void CliHost::FinishProgress() {
  // Four blanks cover the widest text, "100%".
  if (last_percent_ >= 0 && progress_) err_ << '\r' << "    " << '\r' << std::flush;
  last_percent_ = -1;
}

}  // namespace kelvora::cli
