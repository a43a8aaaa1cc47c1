#include "mainwindow/file_names.h"

#include <gtest/gtest.h>

namespace kelvora {
namespace {

TEST(DialogFilterTest, DescriptionAndPatternBecomeOneQtFilter) {
  const struct {
    const char* filter;
    const char* expected;
  } cases[] = {
      {"Matrix Data File (*.mdf)|*.mdf", "Matrix Data File (*.mdf)"},
      {"Text (*.txt)|*.txt", "Text (*.txt)"},
      {"Bitmap (*.bmp)|*.bmp", "Bitmap (*.bmp)"},
      {"Permutations|*.per", "Permutations (*.per)"},
      {"Pictures (*.bmp;*.dib)|*.bmp;*.dib", "Pictures (*.bmp *.dib)"},
      {"Text (*.txt)|*.txt|All files (*.*)|*.*", "Text (*.txt);;All files (*.*)"},
      {"Anything", "Anything (*)"},
      {"", ""},
  };
  for (const auto& item : cases) EXPECT_EQ(DialogFilter(item.filter), item.expected) << item.filter;
}

TEST(BitmapExportNamesTest, TheNameLosesItsLastFourCharacters) {
  using Names = std::array<std::string, 3>;
  EXPECT_EQ(BitmapExportNames("/data/Bmp/graph.bmp"),
            (Names{"/data/Bmp/graph-1.bmp", "/data/Bmp/graph-2.bmp", "/data/Bmp/graph-3.bmp"}));
  EXPECT_EQ(BitmapExportNames("/data/Bmp/picture"),
            (Names{"/data/Bmp/pic-1.bmp", "/data/Bmp/pic-2.bmp", "/data/Bmp/pic-3.bmp"}));
  EXPECT_EQ(BitmapExportNames("C:\\Kelvora\\Bmp\\view.bmp")[2], "C:\\Kelvora\\Bmp\\view-3.bmp");
  // A short name is cut to nothing, never into the folder above it.
  EXPECT_EQ(BitmapExportNames("/data/Bmp/ab")[0], "/data/Bmp/-1.bmp");
  EXPECT_EQ(BitmapExportNames("ab.bmp")[1], "ab-2.bmp");
}

}  // namespace
}  // namespace kelvora
