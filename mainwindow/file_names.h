#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kelvora {

// A file dialog filter written as description|pattern (more pairs may
// follow, each separated by "|") in the form Qt's dialogs take:
// "Description (pattern)" joined by ";;". Patterns separated by ";" are
// separated by spaces instead; a description that already ends with its
// pattern in parentheses keeps it once.
std::string DialogFilter(std::string_view filter);

// The extension (".mdf") of the first pattern of a filter written as
// description|pattern; empty when that pattern names none ("*", "*.*").
std::string FilterExtension(std::string_view filter);

// `path` with the filter's extension added when its file name does not
// already end in it (letter case aside); an empty path stays empty.
std::string WithFilterExtension(const std::string& path, std::string_view filter);

// The three files of a bitmap export chosen under `path`: the name without
// its last four characters followed by "-1.bmp" (matrix), "-2.bmp" (column
// ruler) and "-3.bmp" (row ruler). Only the file name is cut, never the
// folder above it.
std::array<std::string, 3> BitmapExportNames(const std::string& path);

}  // namespace kelvora
