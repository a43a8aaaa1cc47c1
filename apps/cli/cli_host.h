#pragma once

#include <map>
#include <ostream>
#include <string>

#include "core/host.h"

namespace kelvora::cli {

// The host of a command-line run: message texts go to the output, one line
// per line of text; yes/no questions are answered yes so that a run never
// waits for a person. Notices go to standard error, one line each.
class CliHost : public Host {
 public:
  CliHost(std::ostream& out, std::ostream& err, bool progress_on_terminal);

  MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons) override;
  void ShowNotice(const std::string& text) override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressValue(int value) override;
  // The properties panel of a run: the values written last, by index.
  void SetPropertyLabel(int index, const std::string& text) override { labels_[index] = text; }
  const std::map<int, std::string>& PropertyLabels() const { return labels_; }

  // Ends a progress line, if one is showing.
  void FinishProgress();

  // The operation now running, such as "--autocomplete", which notices name
  // after the program: "kelvora-cli: --autocomplete: ...".
  void SetOperation(const std::string& name) { operation_ = name; }

 private:
  std::ostream& out_;
  std::ostream& err_;
  bool progress_ = false;
  int maximum_ = 0;
  int last_percent_ = -1;
  std::map<int, std::string> labels_;
  std::string operation_;
};

}  // namespace kelvora::cli
