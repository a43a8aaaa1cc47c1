#include "mainwindow/file_names.h"

#include <algorithm>
#include <vector>

namespace kelvora {

namespace {

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string DialogFilter(std::string_view filter) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = filter.find('|', start);
    fields.emplace_back(
        filter.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  std::string result;
  for (std::size_t i = 0; i < fields.size(); i += 2) {
    std::string description = Trimmed(fields[i]);
    std::string pattern = i + 1 < fields.size() ? Trimmed(fields[i + 1]) : std::string("*");
    if (pattern.empty()) pattern = "*";
    const std::string shown = "(" + pattern + ")";
    if (description.size() >= shown.size() &&
        description.compare(description.size() - shown.size(), shown.size(), shown) == 0) {
      description = Trimmed(description.substr(0, description.size() - shown.size()));
    }
    std::replace(pattern.begin(), pattern.end(), ';', ' ');
    if (description.empty() && pattern == "*" && fields.size() == 1) return {};
    if (!result.empty()) result += ";;";
    result += (description.empty() ? std::string() : description + " ") + "(" + pattern + ")";
  }
  return result;
}

std::array<std::string, 3> BitmapExportNames(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t name_length = path.size() - name_start;
  const std::string stem = path.substr(0, path.size() - std::min<std::size_t>(4, name_length));
  return {stem + "-1.bmp", stem + "-2.bmp", stem + "-3.bmp"};
}

}  // namespace kelvora
