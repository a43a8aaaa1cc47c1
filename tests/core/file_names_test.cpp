/*
 * Checks the text handling behind the file dialogs: turning "description|pattern" filters into
 * Qt's form, adding a missing extension, and deriving three bitmap names from one. The functions
 * take and return strings, so no file is touched. Order matters between the last two: "mygraph"
 * must get its extension first, or the export would cut it to "myg".
 */
#include "mainwindow/file_names.h"

#include <gtest/gtest.h>

namespace kelvora {
namespace {

// Descriptions and patterns alternate between the bars. A pattern already in the description is
// not repeated, a missing one is added in brackets, semicolons inside it become spaces, and ";;"
// joins the pairs.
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
  // Four characters go whether or not they are an extension, so "picture" becomes "pic".
  EXPECT_EQ(BitmapExportNames("/data/Bmp/picture"),
            (Names{"/data/Bmp/pic-1.bmp", "/data/Bmp/pic-2.bmp", "/data/Bmp/pic-3.bmp"}));
  EXPECT_EQ(BitmapExportNames("C:\\Kelvora\\Bmp\\view.bmp")[2], "C:\\Kelvora\\Bmp\\view-3.bmp");
  // A short name is cut to nothing, never into the folder above it.
  EXPECT_EQ(BitmapExportNames("/data/Bmp/ab")[0], "/data/Bmp/-1.bmp");
  EXPECT_EQ(BitmapExportNames("ab.bmp")[1], "ab-2.bmp");
}

// The first pattern of the first pair supplies the extension, so "*.bmp;*.dib" adds ".bmp". An
// extension in capitals counts as present. A "*.*" filter or one without a pattern adds nothing,
// and an empty path stays empty.
TEST(FilterExtensionTest, ANameWithoutTheFiltersExtensionGetsIt) {
  const struct {
    const char* path;
    const char* filter;
    const char* expected;
  } cases[] = {
      {"/data/Mdf/auto50", "Matrix Data File (*.mdf)|*.mdf", "/data/Mdf/auto50.mdf"},
      {"/data/Mdf/auto50.mdf", "Matrix Data File (*.mdf)|*.mdf", "/data/Mdf/auto50.mdf"},
      {"/data/Mdf/AUTO50.MDF", "Matrix Data File (*.mdf)|*.mdf", "/data/Mdf/AUTO50.MDF"},
      // Another extension is a part of the name, not the file's kind.
      {"/data/Mdf/auto50.v2", "Matrix Data File (*.mdf)|*.mdf", "/data/Mdf/auto50.v2.mdf"},
      {"/data/Bmp/mygraph", "Bitmap (*.bmp)|*.bmp", "/data/Bmp/mygraph.bmp"},
      {"/data/Sol/out", "Text (*.txt)|*.txt|All files (*.*)|*.*", "/data/Sol/out.txt"},
      {"/data/Sol/out", "Pictures|*.bmp;*.dib", "/data/Sol/out.bmp"},
      // A dot in a folder is no extension of the file.
      {"/data/v1.mdf/x", "Matrix Data File (*.mdf)|*.mdf", "/data/v1.mdf/x.mdf"},
      {"/data/any", "All files (*.*)|*.*", "/data/any"},
      {"/data/any", "Anything", "/data/any"},
      {"", "Matrix Data File (*.mdf)|*.mdf", ""},
  };
  for (const auto& item : cases) {
    EXPECT_EQ(WithFilterExtension(item.path, item.filter), item.expected) << item.path;
  }
  // The bitmap files of a name typed without its extension keep it whole.
  EXPECT_EQ(BitmapExportNames(WithFilterExtension("/b/mygraph", "Bitmap (*.bmp)|*.bmp"))[0],
            "/b/mygraph-1.bmp");
}

}  // namespace
}  // namespace kelvora
