#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/graph_state.h"
#include "core/host.h"
#include "core/status.h"

namespace kelvora {

// The file "Save Sequence" writes in the sequence folder.
inline constexpr const char* kStampFileName = "Sequence.txt";

// The sequence file of the selection: one line "row,col" CR LF for every
// edge cell (code exactly 1), rows in order and columns within them, both
// relative to the anchor (CursorRow, CursorCol), which is (1, 1). A
// selection with a negative extent writes an empty file. The file is
// replaced whole or not at all.
Status SaveStamp(const GraphState& state, const std::string& path);

// The text SaveStamp writes.
std::string StampFileText(const GraphState& state);

// The longest sequence file read: far more than the edge cells of any
// selection of the largest matrix take.
inline constexpr std::size_t kStampFileMaxBytes = std::size_t{64} << 20;

// Replaces state.Stamp with the cells of a sequence file: integers separated
// by commas or line ends, two per cell (row, column). An empty file is a
// stamp of no cells. A file that is not pairs of 16-bit integers, or that is
// longer than kStampFileMaxBytes, is refused with a message naming the line,
// and the stamp stays as it was.
Status LoadStamp(GraphState& state, const std::string& path);

// The same for the text of a sequence file called `name` in messages.
Status LoadStampText(GraphState& state, std::string_view text, const std::string& name);

// The cells of a sequence file's text, or the reason it is refused.
Status ParseStampText(std::string_view text, const std::string& name,
                      std::vector<StampCell>& cells);

// Toggles, for every stamp cell (x, y), the matrix cell
// (CursorRow + x - 1, CursorCol + y - 1); cells outside 1..N are skipped.
// A toggle the cell codes refuse leaves its cell as it was; those are
// reported once at the end. Does not redraw. Answers how many cells lay
// outside.
long long PutStamp(GraphState& state, Host& host);

// The three boxes of Fill: the column offset t1 (Tbx1), the step t2 (Tbx2)
// and the row offset t3 (Tbx3).
struct FillSettings {
  int ColumnOffset = 1;
  int Step = 50;
  int RowOffset = 0;
};

// Reads the texts of Tbx1, Tbx2 and Tbx3: whole numbers, the step at least
// 1, the column offset from -3250 to 3249 and the row offset from -3250 to
// 3250. A refusal names the box.
Status ParseFillSettings(const std::string& tbx1, const std::string& tbx2, const std::string& tbx3,
                         FillSettings& settings);

// Fill: puts the stamp with its anchor at (t3 + g, t1 + g) for g = 1,
// 1 + t2, ... up to the last g that keeps the stamp of side t2 inside column
// 3250, the largest size. The progress maximum is 3250 - t1 and its value g
// before each put, 0 at the end. The cursor stays on the last anchor. Does
// not redraw. Toggles the cell codes refuse are reported once at the end.
// Answers the number of stamps put.
int FillStamps(GraphState& state, Host& host, const FillSettings& settings);

}  // namespace kelvora
