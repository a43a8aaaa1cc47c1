/*
 * Triggers the main window's File menu items on a live form and checks what reaches the dialogs,
 * the disk, the matrix and the drawn view. Most tests build and start a form, then attach an
 * answerer that takes the place of the file dialog and the message boxes. Paths are queued before
 * a menu item is triggered, and the recorded calls and messages are read after it. The graph state
 * is copied before an action and compared afterwards, because the reference from the form shows
 * its live data. One test leaves the answerer out to inspect the real modal dialog from a timer,
 * and the last one calls the folder choice without any form.
 */
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "core/cell_matrix.h"
#include "core/graph6.h"
#include "mainwindow/main_form.h"
#include "mainwindow/program_folders.h"
#include "view/status_text.h"

namespace kelvora {
namespace {

// The arguments of one dialog request, in the order in which the answerer receives them. All four
// are strings, so swapping two fields would still compile and only mix up the recorded values.
struct DialogCall {
  QString mode, title, folder, filter;
};

// Answers the file dialog with the next path of a list and the message
// boxes by remembering them.
struct Answers {
  // Both handlers capture `this`, so the object must stay at its address while the form can still
  // raise a dialog. The tests declare it after the form and keep it in place until they end.
  explicit Answers(MainForm& form) {
    form.SetFileDialogAnswerer([this](const QString& mode, const QString& title,
                                      const QString& folder, const QString& filter) {
      calls.push_back({mode, title, folder, filter});
      // A path is used up by the dialog that gets it, so a test queues one per trigger. With
      // nothing queued the null string plays the part of a cancelled dialog.
      return paths.isEmpty() ? QString() : paths.takeFirst();
    });
    form.Gui().SetMessageAnswerer(
        [this](const QString& text, const QString& caption, MessageIcon icon, MessageButtons) {
          messages << text;
          captions << caption;
          icons.push_back(icon);
          return answer;
        });
  }
  // Read at the moment a box is raised, so a test can switch from No to Yes between two triggers.
  MessageAnswer answer = MessageAnswer::Ok;
  QStringList paths;
  std::vector<DialogCall> calls;
  QStringList messages;
  QStringList captions;
  std::vector<MessageIcon> icons;
};

// Compares size, degree value and cells only. Scroll position, selection and the visible counts
// are left out, so a redraw or a scroll does not count as a changed matrix.
bool Same(const GraphState& a, const GraphState& b) {
  return a.GraphSize == b.GraphSize && a.DoubleDegree == b.DoubleDegree && a.Matrix == b.Matrix;
}

}  // namespace

class FileMenuTest : public QObject {
  Q_OBJECT

 private:
  // Shows the form at a fixed size and lays out its controls only once the window is exposed, so
  // that the pixel checks work on a drawn view. QVERIFY returns from the function it stands in, so
  // a failure here ends this helper and not the calling test.
  static void Start(MainForm& form) {
    form.Load();
    form.resize(900, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.LayoutControls();
  }
  // Goes through ToggleEdge, as an edit would, so the other cells are kept up to date along with
  // the edges. An edge that is not accepted is reported here, before the file is involved.
  static void AddEdges(GraphState& state, std::initializer_list<std::pair<int, int>> edges) {
    for (const auto& [a, b] : edges) QCOMPARE(state.Matrix.ToggleEdge(a, b), EditResult::Done);
  }

 private slots:
  // Runs before the first test, so folders located through QStandardPaths lie in Qt's test
  // locations and not among the user's own data.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void SaveThenLoadRestoresEveryCell() {
    MainForm form;
    Start(form);
    Answers answers(form);
    QTemporaryDir folder;
    GraphState& state = form.State();
    AddEdges(state, {{1, 2}, {2, 3}, {3, 1}, {7, 40}});  // a triangle: conflict codes too
    // A copy is needed: `state` is a reference to the form's data and will change with the next
    // InitMatrix and load.
    const GraphState saved = state;
    answers.paths << folder.filePath(QStringLiteral("m.mdf"));
    form.FileMenu(2)->trigger();
    QCOMPARE(answers.calls.size(), std::size_t(1));
    QCOMPARE(answers.calls[0].mode, QStringLiteral("Save"));
    QCOMPARE(answers.calls[0].title, QStringLiteral("Save matrix"));
    QVERIFY(answers.calls[0].folder.endsWith(QStringLiteral("/Mdf")));
    QVERIFY(QFileInfo(answers.calls[0].folder).isDir());
    QCOMPARE(answers.calls[0].filter, QStringLiteral("Matrix Data File (*.mdf)"));
    // Four header bytes and one byte per cell: the starting matrix has size 50, which gives 4 +
    // 2500 = 2504 bytes.
    QCOMPARE(QFileInfo(folder.filePath(QStringLiteral("m.mdf"))).size(), qint64(4 + 50 * 50));

    // Another size, degree value and content, so that a load which did nothing, or restored only
    // the cells, would fail the comparison below.
    QVERIFY(InitMatrix(state, form.ProcedureHost(), 30, 10));
    answers.paths << folder.filePath(QStringLiteral("m.mdf"));
    form.FileMenu(1)->trigger();
    QCOMPARE(answers.calls[1].mode, QStringLiteral("Open"));
    QCOMPARE(answers.calls[1].title, QStringLiteral("Load matrix"));
    QVERIFY(answers.messages.isEmpty());
    QVERIFY(Same(state, saved));
    // The view shows the loaded matrix: the edge 1-2 has its circle.
    const QImage& image = form.Pbx().PersistentImage();
    // With cells 12 pixels wide the sampled point is x = 77, y = 473, which lies in column 7 of
    // row 40. That is the mirrored cell of the edge 7-40, so it also shows that the lower half is
    // drawn.
    QVERIFY(image.pixel(12 * 6 + 5, 12 * 39 + 5) == qRgb(100, 100, 200));
  }

  void ExportThenImportRestoresATriangleFreeMatrix() {
    MainForm form;
    Start(form);
    Answers answers(form);
    QTemporaryDir folder;
    GraphState& state = form.State();
    // A cycle of five and the path 10-49-50: no three vertices are joined to each other, and the
    // last row and column of the 50 are in use.
    AddEdges(state, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {10, 49}, {49, 50}});
    const GraphState exported = state;
    const QString path = folder.filePath(QStringLiteral("c5.txt"));
    answers.paths << path;
    form.FileMenu(5)->trigger();
    QCOMPARE(answers.calls[0].title, QStringLiteral("Export matrix"));
    QVERIFY(answers.calls[0].folder.endsWith(QStringLiteral("/Sol")));
    QCOMPARE(answers.calls[0].filter, QStringLiteral("Text (*.txt)"));
    // Empties the cells so that the comparison after the import can only succeed if the edges came
    // from the file.
    state.Matrix.Clear();
    answers.paths << path;
    form.FileMenu(4)->trigger();
    QCOMPARE(answers.calls[1].mode, QStringLiteral("Open"));
    QCOMPARE(answers.calls[1].title, QStringLiteral("Import matrix"));
    QVERIFY(answers.messages.isEmpty());
    QVERIFY(Same(state, exported));
  }

  void CancelledDialogsChangeNothingAndRedraw() {
    MainForm form;
    Start(form);
    Answers answers(form);
    GraphState& state = form.State();
    AddEdges(state, {{3, 9}});
    const GraphState before = state;
    // These are the items that open a file dialog. No path is queued, so each of the eight dialogs
    // comes back cancelled.
    for (int index : {1, 2, 4, 5, 7, 10, 11, 12}) {
      // Blackens the corner of the view first. The pixel tested below, x = 17 and y = 5, belongs
      // to row 1, column 2, which has no edge, so it turns white again only if the item redraws
      // after the cancel.
      form.Pbx().FilledRectangle(0, 0, 100, 100, {0, 0, 0});
      form.FileMenu(index)->trigger();
      QVERIFY(Same(state, before));
      QCOMPARE(form.Pbx().PersistentImage().pixel(12 + 5, 5), qRgb(255, 255, 255));
    }
    QCOMPARE(answers.calls.size(), std::size_t(8));
    QVERIFY(answers.messages.isEmpty());
  }

  void RefusedFilesShowWhyAndLeaveTheMatrix() {
    MainForm form;
    Start(form);
    Answers answers(form);
    QTemporaryDir folder;
    GraphState& state = form.State();
    AddEdges(state, {{1, 2}, {4, 8}});
    const GraphState before = state;

    const QString truncated = folder.filePath(QStringLiteral("short.mdf"));
    {
      // The block closes the file before the menu item opens it; until then the bytes could still
      // sit in QFile's write buffer.
      QFile file(truncated);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // Size 10 and degree value 6, low byte first. The size calls for 10 * 10 = 100 cells, but
      // only 90 follow, so the file ends at 94 bytes and not at 104.
      const char header[] = {10, 0, 6, 0};
      file.write(header, 4);
      file.write(QByteArray(90, '\0'));  // 100 cells are due
    }
    const QString outside = folder.filePath(QStringLiteral("outside.txt"));
    {
      QFile file(outside);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // The first line gives the size 3, so the 9 in a later row names a vertex outside the
      // matrix.
      file.write("3,2\r\n2,\r\n9,\r\n\r\n");
    }
    // The folder `none` is never created, so the same path serves for a load that finds no file
    // and a save that cannot create one.
    const QString missing = folder.filePath(QStringLiteral("none/x.mdf"));
    const struct {
      int item;
      QString path;
    } cases[] = {{1, truncated},
                 {4, outside},
                 {1, missing},
                 {2, missing},
                 {5, folder.filePath(QStringLiteral("no/x.txt"))}};
    for (const auto& item : cases) {
      answers.paths << item.path;
      // Counting from the number already shown proves that this case raised exactly one message,
      // whatever the earlier cases left in the list.
      const qsizetype shown = answers.messages.size();
      form.FileMenu(item.item)->trigger();
      QCOMPARE(answers.messages.size(), shown + 1);
      QVERIFY2(!answers.messages.last().isEmpty(), qPrintable(item.path));
      QCOMPARE(answers.captions.last(), QStringLiteral("Kelvora"));
      QCOMPARE(answers.icons.back(), MessageIcon::Critical);
      QVERIFY(Same(state, before));
    }
    // Neither the failed load nor the failed save may leave a file behind.
    QVERIFY(!QFileInfo::exists(missing));
  }

  void BitmapExportWritesTheThreeSquareImages() {
    MainForm form;
    Start(form);
    Answers answers(form);
    QTemporaryDir folder;
    GraphState& state = form.State();
    // A matrix of 200 is larger than the view, which leaves room for the scrolling further down.
    QVERIFY(InitMatrix(state, form.ProcedureHost(), 200, 28));
    form.RedrawMatrix();
    const int columns = state.VisibleCols;
    const int rows = state.VisibleRows;
    // A precondition of the test: only when fewer rows than columns fit does a square image need
    // rows that the view itself does not show.
    QVERIFY(columns > rows);  // wider than high
    const QSize view = form.Pbx().size();
    const int c = state.CellSize;
    answers.paths << folder.filePath(QStringLiteral("graph.bmp"));
    form.FileMenu(7)->trigger();
    QCOMPARE(answers.calls[0].title, QStringLiteral("Export bitmap"));
    QVERIFY(answers.calls[0].folder.endsWith(QStringLiteral("/Bmp")));
    QCOMPARE(answers.calls[0].filter, QStringLiteral("Bitmap (*.bmp)"));
    QVERIFY(answers.messages.isEmpty());
    // The chosen name is only a stem: the number goes in before the extension, and no plain
    // graph.bmp appears. entryList sorts by name, so the order is fixed.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("graph-1.bmp"), QStringLiteral("graph-2.bmp"),
                          QStringLiteral("graph-3.bmp")}));
    const QImage matrix(folder.filePath(QStringLiteral("graph-1.bmp")));
    // Both sides come from the column count, plus one pixel. With 12-pixel cells and 60 visible
    // columns, for example, the image would be 721 by 721.
    QCOMPARE(matrix.size(), QSize(c * columns + 1, c * columns + 1));
    // The second image shares the width of the matrix image and the third its height; their other
    // sides are not checked.
    QCOMPARE(QImage(folder.filePath(QStringLiteral("graph-2.bmp"))).width(), c * columns + 1);
    QCOMPARE(QImage(folder.filePath(QStringLiteral("graph-3.bmp"))).height(), c * columns + 1);
    // As many rows as columns: the last diagonal box of the square is there.
    QCOMPARE(matrix.pixel(c * (columns - 1) + 3, c * (columns - 1) + 3) & 0xffffff, 0u);
    // QImage::pixel also returns the alpha byte, which the mask removes. The point is the last
    // pixel inside the square, one before the extra column and row.
    QCOMPARE(matrix.pixel(c * columns - 1, c * columns - 1) & 0xffffff, 0x646464u);  // the corner
    QCOMPARE(matrix.pixel(c * columns, 5) & 0xffffff, 0xc8c8c8u);  // the extra column is outside
    // The view box, the rulers and the visible counts are whole again.
    QCOMPARE(form.Pbx().size(), view);
    QCOMPARE(form.Pbx2().width(), view.width());
    QCOMPARE(form.Pbx3().height(), view.height());
    QCOMPARE(state.VisibleRows, rows);
    QCOMPARE(state.VisibleCols, columns);

    // Scrolled away from (1, 1), the image starts at the view's origin and
    // holds what the view shows, continued downwards.
    QVERIFY(state.Matrix.ToggleEdge(15, 30) == EditResult::Done);
    form.Vsb().setValue(10);
    form.Hsb().setValue(20);
    // TopRow and LeftCol count what is scrolled out, so row 11 and column 21 come first. Row 15 is
    // then the 5th visible row and column 30 the 10th, which gives the factors 4 and 9 in the
    // pixel test below.
    QCOMPARE(int(state.TopRow), 10);
    QCOMPARE(int(state.LeftCol), 20);
    // Taken before the export and as a copy, so nothing the export does to the view can alter it.
    // The last visible row is left out of the comparison.
    const QImage shown = form.Pbx().PersistentImage().copy(
        0, 0, c * state.VisibleCols + 1, c * (state.VisibleRows - 1));
    answers.paths << folder.filePath(QStringLiteral("scrolled.bmp"));
    form.FileMenu(7)->trigger();
    const QImage scrolled(folder.filePath(QStringLiteral("scrolled-1.bmp")));
    // QImage treats images of different formats as unequal, so the loaded bitmap is converted to
    // the view's format first.
    QCOMPARE(scrolled.copy(0, 0, shown.width(), shown.height()).convertToFormat(shown.format()),
             shown);
    // Edge 15-30 is cell (5, 10) of the view: a blue circle around its centre.
    QCOMPARE(scrolled.pixel(c * 9 + c / 2, c * 4 + c / 2) & 0xffffff, 0x6464c8u);

    // A name without the extension gets it and so stays whole.
    answers.paths << folder.filePath(QStringLiteral("picture"));
    form.FileMenu(7)->trigger();
    QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("picture-1.bmp"))));
    QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("picture-3.bmp"))));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("picture"))));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("picture.bmp"))));
    QVERIFY(answers.messages.isEmpty());
    // A folder that does not exist is reported.
    answers.paths << folder.filePath(QStringLiteral("gone/graph.bmp"));
    form.FileMenu(7)->trigger();
    // One message stands for the whole export, although three files were due. The view must have
    // its old size after a failure too.
    QCOMPARE(answers.messages.size(), 1);
    QCOMPARE(form.Pbx().size(), view);
  }

  void SavingAddsTheExtensionAndAsksBeforeReplacing() {
    MainForm form;
    Start(form);
    Answers answers(form);
    QTemporaryDir folder;
    GraphState& state = form.State();
    QVERIFY(state.Matrix.ToggleEdge(1, 2) == EditResult::Done);
    const QString typed = folder.filePath(QStringLiteral("auto50"));
    const QString saved = typed + QStringLiteral(".mdf");
    answers.paths << typed;
    form.FileMenu(2)->trigger();
    QVERIFY(answers.messages.isEmpty());
    QVERIFY(QFileInfo::exists(saved));
    QVERIFY(!QFileInfo::exists(typed));
    // Reads the bytes at once and closes the file before the next save. If it could not be opened
    // the array is empty, and the comparison after the answer No fails.
    const QByteArray first = [&] {
      QFile file(saved);
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    // Saving again under the same name asks first; No keeps the file.
    QVERIFY(state.Matrix.ToggleEdge(3, 4) == EditResult::Done);
    // The edge 3-4 was added after the first save, so the file's bytes tell whether it was
    // rewritten.
    answers.answer = MessageAnswer::No;
    answers.paths << typed;
    form.FileMenu(2)->trigger();
    // The question names auto50.mdf although "auto50" was typed, so the extension must be added
    // before the check for an existing file. Checking the typed name would find nothing and
    // replace the file unasked.
    QCOMPARE(answers.messages,
             QStringList{QStringLiteral("\"auto50.mdf\" already exists.\n"
                                        "Do you want to replace it?")});
    // The question carries the title of the dialog it follows, unlike the error boxes, which carry
    // the program's caption.
    QCOMPARE(answers.captions, QStringList{QStringLiteral("Save matrix")});
    {
      QFile file(saved);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QCOMPARE(file.readAll(), first);
    }
    // Yes replaces it.
    answers.answer = MessageAnswer::Yes;
    // This time the full name is given. The second question shows that it led to the same file and
    // did not get the extension twice.
    answers.paths << saved;
    form.FileMenu(2)->trigger();
    QCOMPARE(answers.messages.size(), 2);
    {
      QFile file(saved);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QVERIFY(file.readAll() != first);
    }

    // Loading "auto50" finds auto50.mdf; a file named as typed stays chosen.
    QVERIFY(InitMatrix(state, form.ProcedureHost(), 10, 6));
    answers.paths << typed;
    form.FileMenu(1)->trigger();
    // The matrix was just set to size 10, so the 50 can only come from auto50.mdf.
    QCOMPARE(int(state.GraphSize), 50);
    QCOMPARE(form.ShowFileDialog(QStringLiteral("Open"), QStringLiteral("Load matrix"),
                                 QStringLiteral("Mdf"),
                                 QStringLiteral("Matrix Data File (*.mdf)|*.mdf")),
             QString());  // no answer: cancelled
    // An existing file without an extension. Opening must return it as typed; the extension is
    // tried only where the typed name leads to no file.
    QFile bare(folder.filePath(QStringLiteral("bare")));
    QVERIFY(bare.open(QIODevice::WriteOnly));
    bare.close();
    answers.paths << bare.fileName();
    QCOMPARE(form.ShowFileDialog(QStringLiteral("Open"), QStringLiteral("Load matrix"),
                                 QStringLiteral("Mdf"),
                                 QStringLiteral("Matrix Data File (*.mdf)|*.mdf")),
             bare.fileName());

    // The bitmap export asks about the files it would replace.
    answers.messages.clear();
    answers.answer = MessageAnswer::No;
    // Only the second of the three target files exists, so a check limited to the first one would
    // miss it.
    QFile old_ruler(folder.filePath(QStringLiteral("view-2.bmp")));
    QVERIFY(old_ruler.open(QIODevice::WriteOnly));
    old_ruler.close();
    answers.paths << folder.filePath(QStringLiteral("view"));
    form.FileMenu(7)->trigger();
    QCOMPARE(answers.messages,
             QStringList{QStringLiteral("\"view-2.bmp\" already exists.\n"
                                        "Do you want to replace it?")});
    // The first image is missing after the answer No, so the question must come before anything is
    // written. Asking file by file would have left view-1.bmp behind.
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("view-1.bmp"))));
    QCOMPARE(QFileInfo(old_ruler.fileName()).size(), 0);
  }

  void GraphSixItemsFollowTheTextItems() {
    MainForm form;
    Start(form);
    QStringList captions;
    // Separators have no caption to compare, so they are listed as "-" and their places are
    // checked along with the items.
    for (QAction* action : form.MainMenu(1)->menu()->actions()) {
      captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    QStringList expected;
    for (const char* caption : {"Load matrix...", "Save matrix...", "-", "Import matrix...",
                                "Export matrix...", "Import graph6/sparse6...", "Export graph6...",
                                "Export sparse6...", "-", "Export bitmap...", "-", "Exit"}) {
      expected << QString::fromUtf8(caption);
    }
    QCOMPARE(captions, expected);
    // The index passed to FileMenu is not the place in the menu: 10 to 12 are the graph6 and
    // sparse6 items, which stand above the bitmap export, number 7.
    QCOMPARE(form.FileMenu(10)->text(), QStringLiteral("Import graph6/sparse6..."));
    QCOMPARE(form.FileMenu(12)->text(), QStringLiteral("Export sparse6..."));
  }

  void GraphSixExportAndImportThroughTheMenu() {
    MainForm form;
    Start(form);
    Answers answers(form);
    QTemporaryDir folder;
    GraphState& state = form.State();
    AddEdges(state, {{1, 2}, {2, 3}, {5, 9}});
    const GraphState exported = state;
    const QString g6 = folder.filePath(QStringLiteral("m.g6"));
    const QString s6 = folder.filePath(QStringLiteral("m.s6"));
    // Both paths are queued at once and used in order, the first by item 11 and the second by item
    // 12.
    answers.paths << g6 << s6;
    form.FileMenu(11)->trigger();
    form.FileMenu(12)->trigger();
    QCOMPARE(answers.calls.size(), std::size_t(2));
    QCOMPARE(answers.calls[0].mode, QStringLiteral("Save"));
    QCOMPARE(answers.calls[0].title, QStringLiteral("Export graph6"));
    QVERIFY(answers.calls[0].folder.endsWith(QStringLiteral("/G6")));
    QCOMPARE(answers.calls[0].filter, QStringLiteral("Graph6 (*.g6)"));
    QCOMPARE(answers.calls[1].title, QStringLiteral("Export sparse6"));
    QCOMPARE(answers.calls[1].filter, QStringLiteral("Sparse6 (*.s6)"));
    QVERIFY(answers.messages.isEmpty());
    std::string line;
    // Encodes the same matrix directly. The file must match this byte for byte, so the export may
    // add nothing of its own, not even a line end.
    QVERIFY(bool(EncodeGraph(exported.Matrix, GraphFormat::Graph6, line)));
    QFile written(g6);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll().toStdString(), line);

    // One import item reads both formats. The matrix is cleared in each round, so the second round
    // cannot pass on the result of the first.
    for (const QString& path : {g6, s6}) {
      state.Matrix.Clear();
      answers.paths << path;
      form.FileMenu(10)->trigger();
      QCOMPARE(answers.calls.back().mode, QStringLiteral("Open"));
      QCOMPARE(answers.calls.back().title, QStringLiteral("Import graph6/sparse6"));
      QVERIFY(answers.calls.back().folder.endsWith(QStringLiteral("/G6")));
      QVERIFY(Same(state, exported));
      QVERIFY(answers.messages.isEmpty());
    }

    // An unsymmetric edge set is refused, and nothing is written.
    state.Matrix.Set(4, 7, 1);
    // Set wrote the cell (4, 7) alone and left (7, 4) as it was, which is what makes the edges
    // unsymmetric; ToggleEdge keeps both halves in step.
    const QString refused = folder.filePath(QStringLiteral("refused.g6"));
    answers.paths << refused;
    form.FileMenu(11)->trigger();
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.messages[0].contains(QStringLiteral("not symmetric")),
             qPrintable(answers.messages[0]));
    QVERIFY(!QFileInfo::exists(refused));
  }

  void AFileOfSeveralGraphsAsksWhichOne() {
    MainForm form;
    Start(form);
    Answers answers(form);
    QStringList prompts;
    QStringList replies;
    // Answers the question for a number: std::nullopt means cancelled, otherwise the next queued
    // reply is used up.
    form.Gui().SetInputAnswerer(
        [&](const QString& prompt, const QString&) -> std::optional<std::string> {
          prompts << prompt;
          if (replies.isEmpty()) return std::nullopt;
          return replies.takeFirst().toStdString();
        });
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("three.g6"));
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // One graph per line, three in all, which is where the "3 graphs" and the range 1 to 3 in
      // the prompt come from.
      file.write("A_\nDQc\nIheA@GUAo\n");
    }
    GraphState& state = form.State();
    const GraphState before = state;
    // Cancel, a number out of range, then the third graph.
    for (const QString& reply : {QString(), QStringLiteral("4"), QStringLiteral(" 3 ")}) {
      // The null string queues nothing, so the first round is a cancel. "4" is refused with a
      // message, and " 3 " is accepted despite its spaces. That makes three prompts but only one
      // message.
      if (!reply.isNull()) replies << reply;
      answers.paths << path;
      form.FileMenu(10)->trigger();
    }
    QCOMPARE(prompts.size(), 3);
    QCOMPARE(prompts[0], QStringLiteral("The file holds 3 graphs.\nWhich one (1 to 3)?"));
    QCOMPARE(answers.messages.size(), 1);
    QCOMPARE(answers.messages[0],
             QStringLiteral("'4' is not a graph number from 1 to 3. The matrix is unchanged."));
    QCOMPARE(state.GraphSize, 10);
    QCOMPARE(state.DoubleDegree, 6);
    QCOMPARE(int(state.Matrix(1, 2)), 1);
    QCOMPARE(int(state.Matrix(1, 1)), 6);
    QVERIFY(!Same(state, before));
  }

  void TheDialogOpensInTheFolderWithTheFilter() {
    MainForm form;
    Start(form);
    for (const QString& mode : {QStringLiteral("Open"), QStringLiteral("Save")}) {
      bool seen = false;
      // Must be set before ShowFileDialog, which blocks until the dialog closes. The timer fires
      // inside the dialog's own event loop, where the dialog is the active modal widget.
      QTimer::singleShot(0, &form, [&seen, mode] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Load matrix"));
        QVERIFY(dialog->directory().absolutePath().endsWith(QStringLiteral("/Mdf")));
        // The filter is passed as a caption and a pattern separated by a bar; the dialog gets only
        // the part before the bar.
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Matrix Data File (*.mdf)")});
        QCOMPARE(dialog->acceptMode(), mode == QStringLiteral("Open") ? QFileDialog::AcceptOpen
                                                                      : QFileDialog::AcceptSave);
        // The dialog neither asks about replacing nor adds a suffix, because the form does both
        // itself. Otherwise the user could be asked twice.
        QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(dialog->defaultSuffix(), QString());
        seen = true;
        // Closes the dialog and so lets ShowFileDialog return, with an empty path as for any
        // cancel.
        dialog->reject();
      });
      QCOMPARE(form.ShowFileDialog(mode, QStringLiteral("Load matrix"), QStringLiteral("Mdf"),
                                   QStringLiteral("Matrix Data File (*.mdf)|*.mdf")),
               QString());
      // Proves that the checks in the timer ran to their end; an early return from the lambda
      // leaves this false.
      QVERIFY(seen);
    }
    // Any other mode shows nothing.
    QCOMPARE(form.ShowFileDialog(QStringLiteral("Print"), QStringLiteral("x"),
                                 QStringLiteral("Mdf"), QString()),
             QString());
  }

  void FoldersBesideTheProgramOnlyWhenTheyExist() {
    QTemporaryDir program;
    QTemporaryDir user;
    // Only Mdf exists beside the program, so the three calls below meet a folder, nothing at all,
    // and a plain file.
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("Mdf")));
    QCOMPARE(ChooseProgramFolder(QStringLiteral("Mdf"), program.path(), user.path()),
             QDir::cleanPath(program.filePath(QStringLiteral("Mdf"))));
    // Missing beside the program: the user's own, created on first use.
    const QString sol = ChooseProgramFolder(QStringLiteral("Sol"), program.path(), user.path());
    QCOMPARE(sol, QDir::cleanPath(user.filePath(QStringLiteral("Sol"))));
    QVERIFY(QFileInfo(sol).isDir());
    // The missing folder is created on the user's side only; the program's own directory stays as
    // it was.
    QVERIFY(!QFileInfo::exists(program.filePath(QStringLiteral("Sol"))));
    // A file of that name beside the program is not a folder.
    QFile blocker(program.filePath(QStringLiteral("Bmp")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QCOMPARE(ChooseProgramFolder(QStringLiteral("Bmp"), program.path(), user.path()),
             QDir::cleanPath(user.filePath(QStringLiteral("Bmp"))));
    // No probe file is left behind.
    QCOMPARE(QDir(program.filePath(QStringLiteral("Mdf")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
  }
};

}  // namespace kelvora

// Creates the QApplication and runs the private slots as tests. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(kelvora::FileMenuTest)
#include "file_menu_test.moc"
