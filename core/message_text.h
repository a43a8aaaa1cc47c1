#pragma once

#include <string>
#include <string_view>

namespace kelvora {

// `text` with every byte that would not print, or would print as a blank
// that cannot be told apart (control characters, NUL, a non-breaking space,
// bytes that are not UTF-8), written as \xNN.
std::string Printable(std::string_view text);

// A name or a piece of a file for a message: printable, in single quotes.
std::string Quoted(std::string_view text);

// The reason of a failed system call, by its errno value, in lower case:
// "no such file", "permission denied".
std::string SystemReason(int error);

// A message-box sentence in the form of a command-line message: the final
// full stop dropped, a plain first word in lower case ("The file ..." gives
// "the file ..."; a name such as "AutoComplete" keeps its capitals), and the
// lines of a multi-line text joined by "; ".
std::string CommandLineText(std::string_view message);

}  // namespace kelvora
