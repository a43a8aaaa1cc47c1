/*
 * Handles dialog filters and file paths purely as text, without looking at the disk. Filters are
 * cut at their bars into descriptions and patterns: the dialog form uses every pair, while the
 * extension added to a path comes from the first pattern alone. Bitmap export names depend on the
 * path only.
 */
#include "mainwindow/file_names.h"

#include <algorithm>
#include <cctype>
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
    // Even an empty filter yields one field, so the loop below runs at least once.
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
    // Compared while the pattern still has its semicolons, so "Images (*.bmp;*.png)|*.bmp;*.png"
    // loses the old suffix and becomes "Images (*.bmp *.png)".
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

std::string FilterExtension(std::string_view filter) {
  const std::size_t bar = filter.find('|');
  if (bar == std::string_view::npos) return {};
  std::string_view pattern = filter.substr(bar + 1);
  // A separator that is not found gives npos, the largest value, so the minimum picks the nearer
  // one, or keeps the whole text.
  pattern = pattern.substr(0, std::min(pattern.find('|'), pattern.find(';')));
  const std::string trimmed = Trimmed(pattern);
  if (trimmed.size() < 3 || trimmed.compare(0, 2, "*.") != 0) return {};
  const std::string extension = trimmed.substr(1);
  // "*.*" gets this far as ".*" and is turned down here, whereas "*.tar.gz" gives ".tar.gz".
  if (extension.find_first_of("*?/\\") != std::string::npos) return {};
  return extension;
}

std::string WithFilterExtension(const std::string& path, std::string_view filter) {
  const std::string extension = FilterExtension(filter);
  if (path.empty() || extension.empty()) return path;
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.size() >= extension.size()) {
    const std::string end = name.substr(name.size() - extension.size());
    const bool same = std::equal(end.begin(), end.end(), extension.begin(), [](char a, char b) {
      // The cast matters because tolower is undefined for negative char values other than EOF.
      return std::tolower(static_cast<unsigned char>(a)) ==
             std::tolower(static_cast<unsigned char>(b));
    });
    if (same) return path;
  }
  return path + extension;
}

std::array<std::string, 3> BitmapExportNames(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t name_length = path.size() - name_start;
  // Whatever the last four characters are, they go, but the cut stops at the slash: "out/plan.bmp"
  // leaves "out/plan", and "out/ab" leaves "out/".
  const std::string stem = path.substr(0, path.size() - std::min<std::size_t>(4, name_length));
  return {stem + "-1.bmp", stem + "-2.bmp", stem + "-3.bmp"};
}

}  // namespace kelvora
