/*
 * Stands in for a user interface in tests: each call is stored in a public field that a test can
 * read afterwards, and two fields, answer and closing, are set by the test to steer what the calls
 * return. Nothing blocks or is displayed.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/host.h"

namespace kelvora {

namespace testing {

// A host that remembers what the core asked of it.
class RecordingHost : public Host {
 public:
  struct Message {
    std::string text;
    std::string caption;
    MessageIcon icon;
    MessageButtons buttons;
  };

  MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons) override {
    messages.push_back({text, caption, icon, buttons});
    // Only a yes/no question gets the preset answer; other button sets are answered with Ok.
    return buttons == MessageButtons::YesNo ? answer : MessageAnswer::Ok;
  }
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  bool Yield() override {
    ++yields;
    return !closing;
  }
  void SetProgressMaximum(int maximum) override { progress_maximum = maximum; }
  void SetProgressValue(int value) override { progress_values.push_back(value); }
  // A later text for the same index replaces the earlier one, so a test sees the last state.
  void SetPropertyLabel(int index, const std::string& text) override { labels[index] = text; }
  void UpdateViewExtent() override { ++view_extent_updates; }

  std::vector<Message> messages;
  std::vector<std::string> notices;
  MessageAnswer answer = MessageAnswer::Yes;
  int yields = 0;
  bool closing = false;
  int progress_maximum = 0;
  std::vector<int> progress_values;
  std::map<int, std::string> labels;
  int view_extent_updates = 0;
};

}  // namespace testing
}  // namespace kelvora
