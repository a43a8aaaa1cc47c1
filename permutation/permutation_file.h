#pragma once

#include <string>
#include <string_view>

#include "core/graph_state.h"
#include "core/permutation_table.h"
#include "core/status.h"

namespace kelvora {

// The longest first line a permutation file may have: 255 entries of two
// characters.
inline constexpr int kMaxPermutationLineLength = 510;
inline constexpr int kMaxPermutationCount = 32767;

// Reads the text of a permutation file: one permutation per line, each a
// run of two-character decimal fields. The first line sets the length (half
// its characters, halves to even) and the file length the count ((bytes + 2)
// / (first line + 2), halves to even); line p gives permutation p, a field
// read as the number it begins with (0 when none), rounded. Lines end with
// CR LF, LF or CR; lines missing at the end read as empty.
//
// Refused, with a message that names the line and starts with `name`:
// empty text, a first line with no entry, longer than 510 characters, or
// holding a comma or a double quote, a negative entry, or more than 32767
// permutations. `table` is written only on success.
Status ReadPermutationText(std::string_view text, const std::string& name,
                           PermutationTable& table);

// Loads the file at `path` into PermLength, PermCount and PermTable. A
// refused or unreadable file leaves all three as they were.
Status LoadPermutationFile(GraphState& state, const std::string& path);

}  // namespace kelvora
