/*
 * Checks how RefusedEdits gathers the outcomes of a run of edits and reports them once at the end.
 * Record is called for each edit, then Message words the result and Report passes it to a host as
 * a notice. The second test follows that notice into hosts that show it in different ways.
 */
#include "core/refused_edits.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "apps/cli/cli_host.h"
#include "tests/core/recording_host.h"

namespace kelvora {
namespace {

struct Edit {
  EditResult result;
  int row;
  int col;
};

// The count covers refusals of either kind, but the reason and the place come from the first
// alone. In the last case a vertex out of range at (4, 3251) precedes a code out of range, so the
// report says 2 edges and gives only the vertex reason.
TEST(RefusedEditsTest, CountsTheRefusalsAndKeepsTheFirst) {
  struct Case {
    const char* name;
    std::vector<Edit> edits;
    std::string message;  // the report; empty when nothing is reported
  };
  const Case cases[] = {
      {"all done", {{EditResult::Done, 1, 2}, {EditResult::Done, 3, 4}}, ""},
      {"one",
       {{EditResult::Done, 1, 2}, {EditResult::CodeOutOfRange, 7, 9}, {EditResult::Done, 1, 3}},
       "Fill could not place 1 edge: a cell code would have left 0..255. The first was at "
       "row 7, column 9."},
      {"several",
       {{EditResult::CodeOutOfRange, 12, 3},
        {EditResult::Done, 1, 2},
        {EditResult::VertexOutOfRange, 0, 5},
        {EditResult::CodeOutOfRange, 2, 8}},
       "Fill could not place 3 edges: a cell code would have left 0..255. The first was at "
       "row 12, column 3."},
      {"out of range first",
       {{EditResult::VertexOutOfRange, 4, 3251}, {EditResult::CodeOutOfRange, 2, 8}},
       "Fill could not place 2 edges: a vertex number would have lain outside 1..N. The first "
       "was at row 4, column 3251."},
  };
  for (const Case& c : cases) {
    RefusedEdits refused;
    std::vector<bool> done;
    // Record returns whether the edit was done, so a caller can test its result directly.
    for (const Edit& edit : c.edits) done.push_back(refused.Record(edit.result, edit.row, edit.col));
    for (std::size_t i = 0; i < c.edits.size(); ++i) {
      EXPECT_EQ(done[i], c.edits[i].result == EditResult::Done) << c.name << " " << i;
    }
    EXPECT_EQ(refused.empty(), c.message.empty()) << c.name;
    EXPECT_EQ(refused.Message("Fill"), c.message) << c.name;

    testing::RecordingHost host;
    refused.Report(host, "Fill");
    if (c.message.empty()) {
      EXPECT_TRUE(host.notices.empty()) << c.name;
    } else {
      EXPECT_EQ(host.notices, std::vector<std::string>{c.message}) << c.name;
    }
    // The report has to arrive through ShowNotice, not as a message box that waits for an answer.
    EXPECT_TRUE(host.messages.empty()) << c.name;
  }
}

TEST(RefusedEditsTest, ANoticeIsAMessageBoxUnlessTheHostSaysOtherwise) {
  // A host that only shows message boxes gets the notice as one.
  class BoxHost : public Host {
   public:
    // ShowNotice is not overridden here, so the notice reaches this method through the default in
    // Host, with an empty caption, no icon and an Ok button.
    MessageAnswer ShowMessage(const std::string& text, const std::string& caption,
                              MessageIcon icon, MessageButtons buttons) override {
      boxes.push_back(text);
      EXPECT_EQ(caption, "");
      EXPECT_EQ(icon, MessageIcon::None);
      EXPECT_EQ(buttons, MessageButtons::Ok);
      return MessageAnswer::Ok;
    }
    std::vector<std::string> boxes;
  };
  RefusedEdits refused;
  EXPECT_FALSE(refused.Record(EditResult::CodeOutOfRange, 2, 3));
  BoxHost box;
  refused.Report(box, "Smart Fill");
  ASSERT_EQ(box.boxes.size(), 1u);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(box.boxes[0].rfind("Smart Fill could not place 1 edge", 0), 0u);

  // The command-line host writes it as one line on standard error.
  std::ostringstream out;
  std::ostringstream err;
  cli::CliHost cli(out, err, /*progress_on_terminal=*/false);
  // The carriage return between two sentences becomes "; ", so each notice stays on one line
  // behind the program's name, and standard output receives nothing.
  cli.ShowNotice("first\rsecond");
  cli.ShowNotice("third");
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "kelvora-cli: first; second\nkelvora-cli: third\n");
}

}  // namespace
}  // namespace kelvora
