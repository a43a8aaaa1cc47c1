/*
 * Drives a real main window with synthetic mouse, wheel and key events and checks what comes back:
 * the shared GraphState, the status panel texts, single pixels of the matrix picture, and calls
 * made through hooks such as answerers and key handlers. The helpers at the top turn matrix cells
 * into pixels and deliver events synchronously, so a test can compare right after a call. Each
 * test builds its own form, mostly brought up through Start, which loads, sizes, shows and lays it
 * out in that order. Code that opens a modal box or runs a long procedure is reached by a timer
 * queued beforehand, since the test itself is blocked meanwhile.
 */
#include "mainwindow/main_form.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QWheelEvent>
#include <QMenuBar>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest>

#include "mainwindow/about_form.h"
#include "tests/gui/pixels.h"
#include "view/status_text.h"
#include "view/view_geometry.h"

namespace kelvora {
namespace {

// The expected texts end in two spaces that belong to the panel text, so comparisons must include
// them.
QString Panel(MainForm& form, const char* key) { return form.Stb().PanelText(key); }

// The pixel at the middle of matrix cell (row, col) with the view unscrolled.
QPointF CellPoint(const MainForm& form, int row, int col, double dx = 5, double dy = 5) {
  // State() is reached through a non-const form; the cast lets the helper take a const one, and
  // the cell size is merely read.
  const int c = const_cast<MainForm&>(form).State().CellSize;
  // Cells count from 1 and pixels from 0, and the column gives x while the row gives y. With
  // 10-pixel cells, (3, 7) becomes x = 65, y = 25.
  return {c * (col - 1) + dx, c * (row - 1) + dy};
}

// Delivers one mouse event through sendEvent, which returns after the handlers have run, so the
// state can be checked at once. The button argument is the one that caused the event, and held is
// the set of buttons down after it.
void Send(QWidget& target, QEvent::Type type, QPointF at, Qt::MouseButton button,
          Qt::MouseButtons held) {
  QMouseEvent event(type, at, target.mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(&target, &event);
}

// After a press the button is itself down, so it is passed both as the cause and as held.
void Press(MainForm& form, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
  Send(form.Pbx(), QEvent::MouseButtonPress, at, button, button);
}
// A move has no causing button; the held left button is what tells a drag from a hover.
void DragTo(MainForm& form, QPointF at) {
  Send(form.Pbx(), QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}
// The button is already up when a release arrives, hence no held buttons.
void Release(MainForm& form, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
  Send(form.Pbx(), QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}
// The same event type as a drag, but with nothing held.
void Hover(MainForm& form, QPointF at) {
  Send(form.Pbx(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}
// Follows the order in which Qt reports a double click: a full single click first, then the
// double-click event in place of the second press. The first press therefore already moves the
// anchor to the cell before the double click acts on it.
void DoubleClick(MainForm& form, QPointF at) {
  Press(form, at);
  Release(form, at);
  Send(form.Pbx(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
  Release(form, at);
}

// Counts the full redraws.
class RedrawCountingForm : public MainForm {
 public:
  // Works because the method is virtual: a redraw requested inside MainForm lands here too, is
  // counted, and then passed on to the real drawing.
  void RedrawMatrix() override {
    ++redraws;
    MainForm::RedrawMatrix();
  }
  int redraws = 0;
};

// Fills in the angle delta and leaves the pixel delta empty, as a plain notched wheel does. The
// scroll phase is NoScrollPhase, so separate calls are not tied together as one gesture.
void Wheel(QWidget& target, QPoint delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPointF at(10, 10);
  QWheelEvent event(at, target.mapToGlobal(at), QPoint(), delta, Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&target, &event);
}

// Records the keys that reach the shortcut table.
class KeyRecordingForm : public MainForm {
 public:
  // Does not call the base method, so recorded keys have no effect on the form while a test runs.
  void HandleShortcutKey(int key, int modifiers) override { keys.emplace_back(key, modifiers); }
  std::vector<std::pair<int, int>> keys;
};

}  // namespace

// Qt Test runs the private slots in order of declaration, each as one test. Forms are not shared
// between them, but the clipboard and the override cursor belong to the whole application and
// outlive a test.
class MainFormTest : public QObject {
  Q_OBJECT

 private:
  // A shown window of a known size with the start-up done.
  static void Start(MainForm& form, QSize size = QSize(900, 700)) {
    // Load comes before the window is shown, so the matrix and cell size exist when the first
    // layout and paint happen.
    form.Load();
    form.resize(size);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(form.ClientArea().size().isEmpty(), false);
    // Tests read VisibleRows and VisibleCols straight after this, so the layout is run directly
    // for the final size instead of waiting for a resize event.
    form.LayoutControls();
  }

 private slots:
  void StartsOnAnEmptyFiftyVertexMatrix() {
    MainForm form;
    Start(form);
    GraphState& state = form.State();
    QCOMPARE(form.windowTitle(), QStringLiteral("Kelvora"));
    QCOMPARE(int(state.GraphSize), 50);
    // The value is doubled: the 14 here goes with the 7 checked in property label 4 further down.
    QCOMPARE(int(state.DoubleDegree), 14);
    QCOMPARE(int(state.CellSize), kDefaultCellSize);
    QCOMPARE(int(state.CursorRow), 1);
    QCOMPARE(int(state.SelCols), 1);
    QVERIFY(!state.SelectionVisible);
    QCOMPARE(Panel(form, kPositionPanel), QStringLiteral("Position: (1,1)  "));
    QCOMPARE(Panel(form, kSelectionPanel), QStringLiteral("Selection: 1x1  "));
    QCOMPARE(Panel(form, kNodesPanel), QStringLiteral("Nodes: 0  "));
    QCOMPARE(Panel(form, kStatusPanel), QStringLiteral("Status: Ready  "));
    // Only the diagonal is drawn.
    const QImage& image = form.Pbx().PersistentImage();
    QVERIFY(state.VisibleRows > 10 && state.VisibleCols > 10);
    // Stops at the smaller extent so that cell (i, i) is on screen in both directions.
    for (int i = 1; i <= std::min(state.VisibleRows, state.VisibleCols); ++i) {
      const QPointF inside = CellPoint(form, i, i);
      QCOMPARE(At(image, int(inside.x()), int(inside.y())), kDiagonalColour);
      // Picks the next column and wraps at the edge: with 40 visible columns, row 3 looks at
      // column 4 and row 40 at column 1. The wrapped column still differs from i because more than
      // 10 columns are visible.
      const QPointF beside = CellPoint(form, i, i % state.VisibleCols + 1);
      QCOMPARE(At(image, int(beside.x()), int(beside.y())), kWhite);
    }
    // The property labels written so far reach a panel connected later.
    std::map<int, std::string> labels;
    form.SetPropertyLabelSink(
        [&labels](int index, const std::string& text) { labels[index] = text; });
    QCOMPARE(labels[2], std::string("50"));
    QCOMPARE(labels[4], std::string("7"));
    QCOMPARE(labels[12], std::string("0%"));
  }

  void StartUpOrderWithAttachedTools() {
    MainForm form;
    // Not deleted here: registering makes the form the parent, as the tool window test checks, and
    // a Qt parent deletes its children.
    auto* toolbox = new QWidget;
    form.RegisterToolWindow(ToolWindow::Toolbox, toolbox);
    form.SetFirstCellSize(7);
    QStringList steps;
    form.SetMatrixStarter([&] {
      steps << QStringLiteral("size box");
      QCOMPARE(int(form.State().CellSize), 7);  // the slider's size is in place
      QVERIFY(toolbox->isVisible());            // the tool windows are shown first
      QVERIFY(InitMatrix(form.State(), form.ProcedureHost(), 20, 8));
      // A deliberately wrong cursor row; finding 1 after Load proves that the cursor is reset
      // after the starter has run.
      form.State().CursorRow = 9;
    });
    form.Load();
    QCOMPARE(steps, QStringList{QStringLiteral("size box")});
    QCOMPARE(int(form.State().GraphSize), 20);
    QCOMPARE(int(form.State().CursorRow), 1);  // the cursor is set last
    // Without a starter Load falls back to its own 50-vertex matrix. Loading the same form a
    // second time also shows that nothing of the 20-vertex one is left over.
    form.SetMatrixStarter(nullptr);
    form.SetFirstCellSize(0);  // a size of 0 cannot be drawn
    form.Load();
    QCOMPARE(int(form.State().GraphSize), 50);
    QCOMPARE(int(form.State().CellSize), 1);
  }

  void MenusCarryTheirCaptions() {
    MainForm form;
    // An empty string stands for a separator. Separators take up an index too, so Exit is item 9
    // and not 6.
    const QStringList file{QStringLiteral("Load matrix..."),
                           QStringLiteral("Save matrix..."),
                           QString(),
                           QStringLiteral("Import matrix..."),
                           QStringLiteral("Export matrix..."),
                           QString(),
                           QStringLiteral("Export bitmap..."),
                           QString(),
                           QStringLiteral("Exit")};
    // Menu items are numbered from 1 while the list starts at 0, hence i - 1.
    for (int i = 1; i <= 9; ++i) {
      QVERIFY(form.FileMenu(i) != nullptr);
      QCOMPARE(form.FileMenu(i)->isSeparator(), file[i - 1].isEmpty());
      if (!file[i - 1].isEmpty()) QCOMPARE(form.FileMenu(i)->text(), file[i - 1]);
    }
    QCOMPARE(form.EditMenu(1)->text(), QStringLiteral("Copy"));
    QCOMPARE(form.EditMenu(2)->text(), QStringLiteral("Paste"));
    QCOMPARE(form.ToolsMenu(1)->text(), QStringLiteral("Verify matrix"));
    QCOMPARE(form.ToolsMenu(2)->text(), QStringLiteral("Arrange matrix"));
    QCOMPARE(form.ToolsMenu(3)->text(), QStringLiteral("Gauss reduction"));
    const QStringList view{QStringLiteral("Dock windows"),    QString(),
                           QStringLiteral("Show Toolbox"),    QStringLiteral("Show Sequence"),
                           QStringLiteral("Show Properties"), QStringLiteral("Show Permutations")};
    for (int i = 1; i <= 6; ++i) {
      QCOMPARE(form.ViewMenu(i)->isSeparator(), view[i - 1].isEmpty());
      if (view[i - 1].isEmpty()) continue;
      QCOMPARE(form.ViewMenu(i)->text(), view[i - 1]);
      QVERIFY(form.ViewMenu(i)->isChecked());
    }
    // An index outside the menu, below or above, gives a null pointer.
    QCOMPARE(form.FileMenu(0), nullptr);
    QCOMPARE(form.ViewMenu(7), nullptr);
    QStringList bar;
    for (QAction* action : form.menuBar()->actions()) bar << action->text();
    QCOMPARE(bar, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"),
                               QStringLiteral("&Tools"), QStringLiteral("&View"),
                               QStringLiteral("About")}));
    // The fifth entry of the bar is the About action itself, the same object and not a copy.
    QCOMPARE(form.MainMenu(5), form.AboutCommand());
    QCOMPARE(form.MainMenu(1)->text(), QStringLiteral("&File"));
    QCOMPARE(form.MainMenu(6), nullptr);
  }

  void DraggingUpAndLeftGivesNegativeExtents() {
    MainForm form;
    Start(form);
    GraphState& state = form.State();
    Press(form, CellPoint(form, 10, 10));
    QCOMPARE(int(state.CursorRow), 10);
    QCOMPARE(int(state.CursorCol), 10);
    // Retained is off from the press to the release. Meanwhile the selection is drawn over the
    // picture without entering the persistent image.
    QVERIFY(!form.Pbx().Retained());
    DragTo(form, CellPoint(form, 8, 7));
    // Extents count both end cells and carry the direction as sign. From row 10 up to 8 is three
    // rows, so -3; from column 10 left to 7 is four columns, so -4.
    QCOMPARE(int(state.SelRows), -3);
    QCOMPARE(int(state.SelCols), -4);
    // The panel gives columns before rows and drops the signs: -4 columns and -3 rows read 4x3.
    QCOMPARE(Panel(form, kSelectionPanel), QStringLiteral("Selection: 4x3  "));
    QCOMPARE(Panel(form, kPositionPanel), QStringLiteral("Position: (10,10)  "));
    // During a drag the panel holds the bare word, without the "Status:" prefix it has after
    // start-up.
    QCOMPARE(Panel(form, kStatusPanel), QStringLiteral("Ready  "));
    // The rectangle is an overlay until the release.
    const QPointF corner = CellPoint(form, 8, 7);
    QCOMPARE(At(form.Pbx().ShownImage(), int(corner.x()), int(corner.y())), kSelectionColour);
    QCOMPARE(At(form.Pbx().PersistentImage(), int(corner.x()), int(corner.y())), kWhite);
    // Back onto the anchor's row: one row again.
    DragTo(form, CellPoint(form, 10, 7));
    QCOMPARE(int(state.SelRows), 1);
    DragTo(form, CellPoint(form, 9, 12));
    // The extent is worked out anew from the anchor at (10, 10) on each move: up to row 9 is -2,
    // and right to column 12 is 3.
    QCOMPARE(int(state.SelRows), -2);
    QCOMPARE(int(state.SelCols), 3);
    Release(form, CellPoint(form, 9, 12));
    QVERIFY(state.SelectionVisible);
    QVERIFY(form.Pbx().Retained());
    const QPointF far = CellPoint(form, 9, 12);
    QCOMPARE(At(form.Pbx().PersistentImage(), int(far.x()), int(far.y())), kSelectionColour);
  }

  void DraggingStopsAtTheVisibleWindow() {
    MainForm form;
    Start(form, QSize(500, 400));
    GraphState& state = form.State();
    // Columns must be hidden for this test, otherwise the horizontal bar would have no range and
    // could not take the value 5.
    QVERIFY(state.VisibleCols < 50);
    form.Hsb().setValue(5);
    form.Vsb().setValue(3);
    QCOMPARE(state.LeftCol, 5);
    QCOMPARE(state.TopRow, 3);
    const int c = state.CellSize;
    // Two whole cells plus 5 pixels is the third visible cell both ways. TopRow and LeftCol count
    // the hidden rows and columns, so the matrix cell is row 3 + 3 and column 5 + 3.
    Press(form, QPointF(2 * c + 5, 2 * c + 5));
    QCOMPARE(int(state.CursorRow), 3 + 3);
    QCOMPARE(int(state.CursorCol), 5 + 3);
    DragTo(form, QPointF(10000, 10000));
    // A pointer beyond the view is held at the last whole visible cell. With 5 columns hidden and
    // 30 visible, that is column 35.
    QCOMPARE(int(state.MouseCol), state.LeftCol + state.VisibleCols);
    QCOMPARE(int(state.MouseRow), state.TopRow + state.VisibleRows);
    // From anchor column 8 to LeftCol + VisibleCols, both ends counted: 5 + VisibleCols - 8 + 1 is
    // VisibleCols - 2.
    QCOMPARE(int(state.SelCols), state.VisibleCols - 2);
    DragTo(form, QPointF(-50, -50));
    // Held at the first visible cell on the other side, LeftCol + 1 and TopRow + 1. From column 8
    // back to 6 and from row 6 back to 4 are three cells each, hence -3.
    QCOMPARE(int(state.MouseCol), 6);
    QCOMPARE(int(state.MouseRow), 4);
    QCOMPARE(int(state.SelCols), -3);
    QCOMPARE(int(state.SelRows), -3);
  }

  void PressingOutsideKeepsTheAnchorAndRightClickMovesItHome() {
    MainForm form;
    Start(form);
    GraphState& state = form.State();
    Press(form, CellPoint(form, 4, 6));
    Release(form, CellPoint(form, 4, 6));
    QCOMPARE(Panel(form, kPositionPanel), QStringLiteral("Position: (4,6)  "));
    // The outside area: all 50 columns fit, the rest is grey.
    const double outside_x = 50 * state.CellSize + 3;
    QVERIFY(outside_x < form.Pbx().width());
    Press(form, QPointF(outside_x, 20));
    QCOMPARE(int(state.CursorRow), 4);
    QCOMPARE(int(state.CursorCol), 6);
    // The press hides the selection even though it misses the matrix; the release shows it again
    // at the unchanged anchor.
    QVERIFY(!state.SelectionVisible);
    Release(form, QPointF(outside_x, 20));
    QVERIFY(state.SelectionVisible);
    QCOMPARE(int(state.SelRows), 1);
    QCOMPARE(Panel(form, kPositionPanel), QStringLiteral("Position: (4,6)  "));
    // A right click: anchor (1, 1), no completed selection, panels untouched.
    Press(form, CellPoint(form, 7, 9), Qt::RightButton);
    Release(form, CellPoint(form, 7, 9), Qt::RightButton);
    QCOMPARE(int(state.CursorRow), 1);
    QCOMPARE(int(state.CursorCol), 1);
    QVERIFY(!state.SelectionVisible);
    QCOMPARE(Panel(form, kPositionPanel), QStringLiteral("Position: (4,6)  "));
    // The selection is laid over the picture by combining colours with And, so on a separator both
    // show in the result. Over white it leaves the plain selection colour, which is why other
    // checks compare with that alone.
    QCOMPARE(At(form.Pbx().ShownImage(), 0, 11), And(kSeparatorColour, kSelectionColour));
    // A middle click keeps the anchor.
    Press(form, CellPoint(form, 7, 9), Qt::MiddleButton);
    QCOMPARE(int(state.CursorRow), 1);
  }

  void DoubleClickTogglesOnlyOpenAndEdgeCells() {
    MainForm form;
    Start(form);
    GraphState& state = form.State();
    DoubleClick(form, CellPoint(form, 2, 3));
    // One toggle writes both halves of the matrix, (2, 3) and (3, 2). Code 0 is an open cell, 1 an
    // edge and 2 a pair joined by a path over a third cell's vertex.
    QCOMPARE(int(state.Matrix(2, 3)), 1);
    QCOMPARE(int(state.Matrix(3, 2)), 1);
    // The diagonal follows the same rule: with edge 2-3 there is a way 2-3-2 from vertex 2 back to
    // itself, so it holds 2.
    QCOMPARE(int(state.Matrix(2, 2)), 2);
    QVERIFY(state.SelectionVisible);
    QCOMPARE(Panel(form, kNodesPanel), QStringLiteral("Nodes: 1  "));
    QCOMPARE(Panel(form, kPositionPanel), QStringLiteral("Position: (2,3)  "));
    const QPointF centre = CellPoint(form, 2, 3);
    QCOMPARE(At(form.Pbx().PersistentImage(), int(centre.x()), int(centre.y())),
             And(kEdgeColour, kSelectionColour));
    DoubleClick(form, CellPoint(form, 3, 4));  // (2, 4) is now a path
    QCOMPARE(int(state.Matrix(2, 4)), 2);
    // A copy of the whole matrix, so the comparison also catches a change in a cell that was not
    // clicked.
    const CellMatrix before = state.Matrix;
    DoubleClick(form, CellPoint(form, 2, 4));  // path: not editable by hand
    DoubleClick(form, CellPoint(form, 6, 6));  // diagonal
    QVERIFY(state.Matrix == before);
    // (3, 2) names the same edge as (2, 3). Removing it breaks the way 2-3-4, so the path code at
    // (2, 4) has to go as well, while edge 3-4 stays.
    DoubleClick(form, CellPoint(form, 3, 2));  // an edge: removed
    QCOMPARE(int(state.Matrix(2, 3)), 0);
    QCOMPARE(int(state.Matrix(2, 4)), 0);
    // Outside the matrix area nothing happens.
    const CellMatrix after = state.Matrix;
    DoubleClick(form, QPointF(50 * state.CellSize + 3, 5));
    QVERIFY(state.Matrix == after);
  }

  void TipShowsTheCellUnderThePointer() {
    MainForm form;
    Start(form);
    Hover(form, CellPoint(form, 3, 7));
    QCOMPARE(form.Pbx().TipText(), QStringLiteral("(3,7) = 0"));
    Hover(form, CellPoint(form, 5, 5));
    QCOMPARE(form.Pbx().TipText(), QStringLiteral("(5,5) = 0"));
    DoubleClick(form, CellPoint(form, 12, 40));
    // Vertex 40 now joins 12 and 41, so the tip for (12, 41) must report the path code 2, although
    // that cell was not clicked itself.
    DoubleClick(form, CellPoint(form, 40, 41));
    Hover(form, CellPoint(form, 12, 41));
    QCOMPARE(form.Pbx().TipText(), QStringLiteral("(12,41) = 2"));
    Hover(form, CellPoint(form, 12, 12));
    QCOMPARE(form.Pbx().TipText(), QStringLiteral("(12,12) = 2"));
    Hover(form, QPointF(50 * form.State().CellSize + 2, 5));
    // Outside the matrix the tip is emptied, so the text of the last cell does not linger.
    QCOMPARE(form.Pbx().TipText(), QString());
    // A pixel on a separator belongs to the cell on its left and above.
    Hover(form, QPointF(form.State().CellSize * 7 - 1, form.State().CellSize * 3 - 1));
    QCOMPARE(form.Pbx().TipText(), QStringLiteral("(3,7) = 0"));
  }

  void ScrollingMovesTheOriginAndClampsWhenTheViewGrows() {
    MainForm form;
    Start(form, QSize(500, 400));
    GraphState& state = form.State();
    // The largest scroll value leaves the last full view on screen: with 30 visible columns it is
    // 20, and columns 21 to 50 show.
    QCOMPARE(form.Hsb().maximum(), 50 - state.VisibleCols);
    QCOMPARE(form.Vsb().maximum(), 50 - state.VisibleRows);
    QCOMPARE(form.Hsb().pageStep(), ScrollPageStep(state.VisibleCols / 2));
    form.Vsb().setValue(10);
    QCOMPARE(state.TopRow, 10);
    // The diagonal moved: view cell (1, 11) holds matrix cell (11, 11).
    const QImage& image = form.Pbx().PersistentImage();
    // With ten rows hidden the top row is 11, whose diagonal cell lies ten cells to the right, at
    // x from 10 * CellSize.
    QCOMPARE(At(image, state.CellSize * 10 + 4, 4), kDiagonalColour);
    QCOMPARE(At(image, 4, 4), kWhite);
    // While redraws are suppressed the origin moves without a redraw.
    state.SuppressScrollRedraw = true;
    form.Vsb().setValue(0);
    QCOMPARE(state.TopRow, 0);
    // The picture still shows the scrolled matrix; a redraw for TopRow 0 would have put the
    // diagonal cell at this pixel.
    QCOMPARE(At(form.Pbx().PersistentImage(), 4, 4), kWhite);
    state.SuppressScrollRedraw = false;
    form.Vsb().setValue(10);
    // A horizontal scroll leaves a row origin set directly alone.
    state.TopRow = 12;
    form.Hsb().setValue(1);
    QCOMPARE(state.LeftCol, 1);
    QCOMPARE(state.TopRow, 12);
    form.Hsb().setValue(0);
    // The bar still stands at 10, and a scroll bar signals nothing when set to the value it has.
    // Going to 11 and back makes it report, which brings TopRow from 12 back to 10.
    form.Vsb().setValue(11);
    form.Vsb().setValue(10);
    // A view that fits everything brings the scroll value back to 0.
    form.resize(1000, 900);
    QTRY_COMPARE(state.VisibleRows, 50);
    // With all rows visible the range shrinks to 0, which forces the bar's value to 0; TopRow must
    // follow, or the top rows would stay out of reach.
    QCOMPARE(form.Vsb().maximum(), 0);
    QCOMPARE(state.TopRow, 0);
    QCOMPARE(At(form.Pbx().PersistentImage(), 4, 4), kDiagonalColour);
  }

  void LayoutKeepsTheControlsFlush() {
    MainForm form;
    Start(form);
    for (const QSize size : {QSize(900, 700), QSize(640, 480), QSize(1200, 500)}) {
      form.resize(size);
      QTRY_COMPARE(form.size(), size);
      const QRect view = form.Pbx().geometry();
      const QWidget& client = form.ClientArea();
      // QRect::right() and bottom() give the last pixel inside the rectangle, so a neighbour
      // without gap or overlap starts one further on.
      QCOMPARE(form.Vsb().geometry().left(), view.right() + 1);
      QCOMPARE(form.Vsb().geometry().right(), client.width() - 1);
      QCOMPARE(form.Vsb().geometry().bottom(), view.bottom());
      QCOMPARE(form.Hsb().geometry().top(), view.bottom() + 1);
      QCOMPARE(form.Hsb().geometry().right(), view.right());
      QCOMPARE(form.Stb().geometry().top(), form.Hsb().geometry().bottom() + 1);
      QCOMPARE(form.Stb().geometry().bottom(), client.height() - 1);
      QCOMPARE(form.Pbx2().width(), view.width());
      QCOMPARE(form.Pbx3().height(), view.height());
      QCOMPARE(form.Pgb().geometry().bottom(), client.height() - 1);
      QVERIFY(form.Pgb().geometry().right() < client.width());
      // Counts whole cells and no more than the matrix has: with 10-pixel cells a view 405 wide
      // shows 40 columns, and one 605 wide shows 50.
      QCOMPARE(form.State().VisibleCols, std::min(50, view.width() / form.State().CellSize));
    }
    // A window lower than the Toolbox keeps its layout.
    const QRect before = form.Pbx().geometry();
    form.resize(600, 100);
    QTRY_COMPARE(form.height(), 100);
    // The width went from 1200 to 600 as well, yet the view keeps its old rectangle: below the
    // height limit the layout is skipped as a whole.
    QCOMPARE(form.Pbx().geometry(), before);
  }

  void ClosingWhileAProcedureRunsStopsItFirst() {
    MainForm form;
    Start(form);
    QSignalSpy closed(&form, &MainForm::WindowClosed);
    bool stopped = false;
    int yields = 0;
    // The procedure has to run from the event loop, as it would when started by the user, while
    // the test waits below in QTRY_VERIFY.
    QTimer::singleShot(0, &form, [&] {
      LongProcedureGuard guard(form.State(), "the test loop");
      QVERIFY(guard.acquired());
      // This close request is delivered inside the loop, by the events that Yield handles. Yield
      // then returns false, and that is the signal for the procedure to unwind.
      QTimer::singleShot(20, &form, [&form] { form.close(); });
      while (form.ProcedureHost().Yield()) {
        // A bound in case the close never gets through: stopped stays false and the test fails
        // instead of hanging.
        if (++yields > 10000000) return;
        // While Yield still says to go on, the window must not have disappeared under the
        // procedure.
        QVERIFY(form.isVisible());
      }
      stopped = true;
    });
    QTRY_VERIFY(stopped);
    // The real close comes after the guard has been released, so it is awaited and must happen
    // exactly once.
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(!form.isVisible());
    QVERIFY(!form.State().Busy());
    // The stop is lasting: a procedure that asks again after the close is told to end too.
    // Questions are answered at once, YesNo with No and an input box as cancelled.
    QVERIFY(!form.ProcedureHost().Yield());
    // Nothing holds up the end any more: no box is shown.
    QCOMPARE(
        form.ProcedureHost().ShowMessage("Stopped.", "", MessageIcon::None, MessageButtons::YesNo),
        MessageAnswer::No);
    QCOMPARE(form.ProcedureHost().InputBox("Enter row 1:", ""), std::nullopt);
  }

  void YieldHandlesEventsAtMostEveryFewMilliseconds() {
    MainForm form;
    qint64 now = 1000;
    // A hand-driven clock makes the interval exact; the form sees time pass when the test changes
    // now.
    form.Gui().SetClock([&now] { return now; });
    int handled = 0;
    // A zero timer waits in the event queue, so handled grows when a Yield really processes events
    // and shows which calls did.
    auto post = [&form, &handled] { QTimer::singleShot(0, &form, [&handled] { ++handled; }); };
    post();
    QVERIFY(form.ProcedureHost().Yield());
    QCOMPARE(handled, 1);
    post();
    QVERIFY(form.ProcedureHost().Yield());  // right after the last one: skipped
    // Now 3 ms after the last handling, still too soon. One more makes 4 ms, and the event posted
    // above is handled.
    now += 3;
    QVERIFY(form.ProcedureHost().Yield());
    QCOMPARE(handled, 1);
    now += 1;
    QVERIFY(form.ProcedureHost().Yield());
    QCOMPARE(handled, 2);

    // A procedure yielding millions of times a second does not read the
    // clock every time, but handles events within a few yields once the
    // interval has gone by.
    post();
    // Time stands still here, so even 100000 yields must leave the posted event waiting.
    for (int i = 0; i < 100000; ++i) QVERIFY(form.ProcedureHost().Yield());
    QCOMPARE(handled, 2);
    now += 4;
    int yields = 0;
    while (handled == 2 && yields < 1000) {
      QVERIFY(form.ProcedureHost().Yield());
      ++yields;
    }
    QCOMPARE(handled, 3);
    // Yield may skip reading the clock for a while, but for no more than 64 calls; beyond that the
    // window would react late in slow procedures.
    QVERIFY(yields <= 64);
  }

  void MessagesAndInputGoThroughTheAnswerer() {
    MainForm form;
    QString text;
    QString caption;
    form.Gui().SetMessageAnswerer(
        [&](const QString& t, const QString& c, MessageIcon, MessageButtons) {
          text = t;
          caption = c;
          return MessageAnswer::Yes;
        });
    QCOMPARE(form.ProcedureHost().ShowMessage("First line\rSecond line", "", MessageIcon::None,
                                              MessageButtons::YesNo),
             MessageAnswer::Yes);
    // A carriage return in a message becomes a line feed for display, and an empty caption is
    // replaced by the program's name.
    QCOMPARE(text, QStringLiteral("First line\nSecond line"));
    QCOMPARE(caption, QStringLiteral("Kelvora"));
    form.ProcedureHost().ShowMessage("x", "Verify matrix", MessageIcon::Critical,
                                     MessageButtons::Ok);
    QCOMPARE(caption, QStringLiteral("Verify matrix"));
    form.Gui().SetInputAnswerer(
        [](const QString& prompt, const QString&) -> std::optional<std::string> {
          // No value means cancelled, which callers can tell apart from an entered text that is
          // empty.
          if (prompt == QStringLiteral("Cancel me")) return std::nullopt;
          return prompt.toStdString() + "!";
        });
    QCOMPARE(form.ProcedureHost().InputBox("Seed", "Random"), std::optional<std::string>("Seed!"));
    QCOMPARE(form.ProcedureHost().InputBox("Cancel me", ""), std::nullopt);
    // A real box, answered by a click on its default button.
    form.Gui().SetMessageAnswerer(nullptr);
    // ShowMessage blocks until the box is closed, so the key press is queued first and fires in
    // the box's own event loop.
    QTimer::singleShot(0, [] {
      QWidget* box = QApplication::activeModalWidget();
      QVERIFY(box != nullptr);
      QCOMPARE(box->windowTitle(), QStringLiteral("Kelvora"));
      QTest::keyClick(box, Qt::Key_Return);
    });
    QCOMPARE(form.ProcedureHost().ShowMessage("Done", "", MessageIcon::None, MessageButtons::Ok),
             MessageAnswer::Ok);
  }

  void CopyAndPasteOnlyFlashTheWorkingState() {
    MainForm form;
    Start(form);
    Press(form, CellPoint(form, 3, 4));
    Release(form, CellPoint(form, 3, 4));
    const CellMatrix before = form.State().Matrix;
    // Items 1 and 2 are Copy and Paste. Both must leave matrix, anchor and extent as they were and
    // end with the ready text and no busy cursor.
    for (int index : {1, 2}) {
      form.EditMenu(index)->trigger();
      QCOMPARE(Panel(form, kStatusPanel), QStringLiteral("Status: Ready  "));
      QVERIFY(QApplication::overrideCursor() == nullptr);
      QVERIFY(form.State().Matrix == before);
      QCOMPARE(int(form.State().CursorRow), 3);
      QCOMPARE(int(form.State().CursorCol), 4);
      QCOMPARE(int(form.State().SelRows), 1);
    }
    form.SetStatusWorking();
    QCOMPARE(Panel(form, kStatusPanel), QStringLiteral("Status: Working... Please wait...  "));
    QVERIFY(QApplication::overrideCursor() != nullptr);
    form.SetStatusReady();
    QVERIFY(QApplication::overrideCursor() == nullptr);

    // While a procedure runs, its working state stays on.
    form.SetStatusWorking();
    {
      // The guard marks the state as busy. Copy and Paste must then not switch to ready when they
      // finish, or the running procedure would look finished.
      LongProcedureGuard run(form.State(), "AutoComplete");
      for (int index : {1, 2}) form.EditMenu(index)->trigger();
      QCOMPARE(Panel(form, kStatusPanel), QStringLiteral("Status: Working... Please wait...  "));
      QVERIFY(QApplication::overrideCursor() != nullptr);
    }
    // Takes the busy cursor off again; it is set for the whole application and would carry over
    // into the tests that follow.
    form.SetStatusReady();
  }

  void AboutIsModalAndEscapeClosesIt() {
    MainForm form;
    Start(form);
    // Looked at while the box is open, checked once it is closed (a failed
    // check inside would leave the modal box waiting).
    bool seen = false;
    QString title;
    bool stayed_open_on_a = false;
    QStringList labels_outside;
    int label_count = 0;
    // Queued before the trigger below, which does not return until the box is closed.
    QTimer::singleShot(0, [&] {
      auto* about = qobject_cast<AboutForm*>(QApplication::activeModalWidget());
      if (about == nullptr) return;
      seen = true;
      title = about->windowTitle();
      for (const QLabel* label : about->findChildren<QLabel*>()) {
        ++label_count;
        // Clear of the borders by the motto's margin at the sides, and of
        // the bottom edge.
        const int side = TwipsToPixels(120, about->logicalDpiX()) - 1;
        if (!about->rect().adjusted(side, 2, -side, -2).contains(label->geometry()))
          labels_outside << label->text();
      }
      // An ordinary key must not close the box; the result is kept and checked later, then Escape
      // ends the modal loop.
      QTest::keyClick(about, Qt::Key_A);
      stayed_open_on_a = about->isVisible();
      QTest::keyClick(about, Qt::Key_Escape);
    });
    form.AboutCommand()->trigger();
    QVERIFY(seen);
    QCOMPARE(title, QStringLiteral("About \"Kelvora\""));
    QVERIFY(stayed_open_on_a);
    // Every line of text lies wholly inside the window.
    QCOMPARE(label_count, 4);
    QCOMPARE(labels_outside, QStringList());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  void ToolWindowsAreShownAndHiddenByTheirItems() {
    MainForm form;
    auto* properties = new QWidget;
    form.RegisterToolWindow(ToolWindow::Properties, properties);
    Start(form);
    QVERIFY(properties->isVisible());
    QCOMPARE(properties->parentWidget(), &form);
    form.ViewMenu(5)->trigger();
    QVERIFY(!form.ViewMenu(5)->isChecked());
    QVERIFY(!properties->isVisible());
    form.ViewMenu(5)->trigger();
    QVERIFY(properties->isVisible());
    // Its close box only hides it and clears the mark.
    QVERIFY(!properties->close());
    QVERIFY(!properties->isVisible());
    QVERIFY(!form.ViewMenu(5)->isChecked());
    QCOMPARE(form.RegisteredToolWindow(ToolWindow::Properties), properties);
  }

  void EveryKeyInTheWindowReachesTheShortcutTableOnce() {
    KeyRecordingForm form;
    Start(form);
    // Keys come one by one through the event loop.
    QTest::keyClick(&form.Hsb(), Qt::Key_Right);  // a control that uses the key itself
    QCoreApplication::processEvents();
    QTest::keyClick(&form.Pbx(), Qt::Key_Space, Qt::ShiftModifier);  // one that passes it up
    QCoreApplication::processEvents();
    QTest::keyClick(&form, Qt::Key_F2);
    // The Shift key itself is pressed first.
    const std::vector<std::pair<int, int>> expected{{Qt::Key_Right, 0},
                                                    {Qt::Key_Shift, int(Qt::ShiftModifier)},
                                                    {Qt::Key_Space, int(Qt::ShiftModifier)},
                                                    {Qt::Key_F2, 0}};
    QCOMPARE(form.keys, expected);
    // Keys of other windows are theirs.
    QWidget other;
    QTest::keyClick(&other, Qt::Key_A);
    QCOMPARE(form.keys.size(), expected.size());
  }

  void AnAttachedShortcutTableGetsTheKeys() {
    MainForm form;
    Start(form);
    std::vector<int> keys;
    // Shows that the unmodified form hands keys on to an attached handler, where the previous test
    // replaced the method itself.
    form.SetShortcutKeyHandler([&keys](int key, int) { keys.push_back(key); });
    QTest::keyClick(&form.Pbx(), Qt::Key_Escape);
    QCOMPARE(keys, std::vector<int>{Qt::Key_Escape});
  }

  void TheWheelScrollsRowsColumnsAndCellSize() {
    RedrawCountingForm form;
    Start(form, QSize(500, 400));
    // A matrix much larger than the view, so the turns below have room to scroll; the extent
    // update then brings the bars' ranges in line with 200 vertices.
    QVERIFY(InitMatrix(form.State(), form.ProcedureHost(), 200, 28));
    form.UpdateViewExtent();
    std::vector<int> cell_steps;
    form.SetCellSizeStepper([&cell_steps](int steps) { cell_steps.push_back(steps); });
    // The lines per notch are a system setting, so expected origins are multiples of it. At 3
    // lines the first turns end at rows 3, 9 and 6.
    const int lines = QApplication::wheelScrollLines();
    // The turns build on one another: top and left are the origin after all turns so far, so the
    // order of the rows matters. Two half notches of 60 add up to one of 120, so the first moves
    // nothing and the second a full step.
    const struct {
      QWidget* over;
      QPoint delta;  // eighths of a degree; a notch is 120
      Qt::KeyboardModifiers modifiers;
      int top, left;  // the origin afterwards
      int redraws;
    } turns[] = {
        {&form.Pbx(), {0, -120}, Qt::NoModifier, lines, 0, 1},          // down a notch
        {&form.Pbx(), {0, -240}, Qt::NoModifier, 3 * lines, 0, 1},      // two at once
        {&form.Pbx(), {0, 120}, Qt::NoModifier, 2 * lines, 0, 1},       // back up one
        {&form.Pbx(), {0, -120}, Qt::ShiftModifier, 2 * lines, lines, 1},  // columns
        {&form.Pbx(), {-120, 0}, Qt::NoModifier, 2 * lines, 2 * lines, 1},  // a tilted wheel
        {&form.Pbx2(), {0, -120}, Qt::NoModifier, 3 * lines, 2 * lines, 1},  // over a ruler
        {&form.Pbx(), {0, -60}, Qt::NoModifier, 3 * lines, 2 * lines, 0},  // half a notch...
        {&form.Pbx(), {0, -60}, Qt::NoModifier, 4 * lines, 2 * lines, 1},  // ...and the rest
        {&form.Pbx(), {0, 10 * 120}, Qt::NoModifier, 0, 2 * lines, 1},  // stops at the top
        {&form.Pbx(), {0, 120}, Qt::NoModifier, 0, 2 * lines, 0},       // nothing to scroll
    };
    for (const auto& turn : turns) {
      form.redraws = 0;
      Wheel(*turn.over, turn.delta, turn.modifiers);
      QCOMPARE(form.State().TopRow, turn.top);
      QCOMPARE(form.State().LeftCol, turn.left);
      QCOMPARE(form.Vsb().value(), turn.top);
      // One redraw per turn, however many lines it covers, and none when the origin stays where it
      // is.
      QCOMPARE(form.redraws, turn.redraws);
    }
    QVERIFY(cell_steps.empty());
    // Ctrl: the cell size, one step a notch, through the slider.
    Wheel(form.Pbx(), {0, 120}, Qt::ControlModifier);
    Wheel(form.Pbx(), {0, -240}, Qt::ControlModifier);
    // Two notches in one event arrive as a single call with -2, and the origin does not move.
    QCOMPARE(cell_steps, (std::vector<int>{1, -2}));
    QCOMPARE(form.State().TopRow, 0);
  }

  void CopyPutsTheViewAndTheSelectedCodesOnTheClipboard() {
    MainForm form;
    Start(form);
    GraphState& state = form.State();
    // Edits the matrix directly, without the mouse, so the anchor and selection are still those
    // from start-up.
    QVERIFY(state.Matrix.ToggleEdge(2, 3) == EditResult::Done);
    QVERIFY(state.Matrix.ToggleEdge(3, 5) == EditResult::Done);
    // Drag from (4, 2) up and left to (2, 1): rows 2..4, columns 1..2.
    Press(form, CellPoint(form, 4, 2));
    DragTo(form, CellPoint(form, 2, 1));
    Release(form, CellPoint(form, 2, 1));
    form.EditMenu(1)->trigger();
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    QVERIFY(clip != nullptr);
    // Row 2: open, the diagonal of a vertex of degree 1; row 3: open, the edge.
    QCOMPARE(clip->text(), QStringLiteral("0\t2\n0\t1\n0\t0\n"));
    const QImage image = qvariant_cast<QImage>(clip->imageData());
    QCOMPARE(image.size(), form.Pbx().size());
    // Both pictures are brought to one pixel format first, so that the comparison is about colours
    // and not about how the clipboard stores them.
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
             form.Pbx().PersistentImage().convertToFormat(QImage::Format_RGB32));
    QCOMPARE(Panel(form, kStatusPanel), QStringLiteral("Status: Ready  "));
    // A hidden selection (a new matrix) copies the picture alone.
    QVERIFY(InitMatrix(state, form.ProcedureHost(), 30, 10));
    form.RedrawMatrix();
    form.EditMenu(1)->trigger();
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasText());
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasImage());
  }

  void TheStatusPanelsStayReadableInANarrowWindow() {
    MainForm form;
    Start(form);
    // The longest texts the panels take.
    form.Stb().SetPanelText(kPositionPanel, "Position: (3250,3250)  ");
    form.Stb().SetPanelText(kSelectionPanel, "Selection: 3250x3250  ");
    // 10562500 is 3250 times 3250, in keeping with the largest position above.
    form.Stb().SetPanelText(kNodesPanel, "Nodes: 10562500  ");
    form.Stb().SetPanelText(kStatusPanel, kStatusWorkingText);
    for (int width : {640, 700, 800, 1000, 1280, 1600}) {
      form.resize(width, 600);
      QTRY_COMPARE(form.ClientArea().width(), width);
      // The texts were set after the first layout, so the panels are laid out again for each
      // width.
      form.LayoutControls();
      const QRect bar = form.Pgb().isVisible() ? form.Pgb().geometry() : QRect();
      QVERIFY2(form.Pgb().isVisible(), qPrintable(QString::number(width)));
      // 5655 twips are 377 pixels at 96 dpi. That is the bar's upper limit: it gives way to the
      // texts in a narrow window but must stay visible.
      QVERIFY(form.Pgb().width() <= TwipsToPixels(5655, form.logicalDpiX()));
      QVERIFY(form.Pgb().geometry().right() < width);
      for (const char* key : {kPositionPanel, kSelectionPanel, kNodesPanel, kStatusPanel}) {
        QLabel* panel = form.Stb().Panel(key);
        const QString where = QString::fromUtf8(key) + QStringLiteral(" at %1").arg(width);
        // The area the text really takes, in client coordinates: it starts inside the panel's
        // frame and is as wide as the font draws it. The panel's own rectangle would not show a
        // text that is cut off.
        const QRect text(panel->mapTo(&form.ClientArea(), QPoint(panel->frameWidth(), 0)),
                         QSize(panel->fontMetrics().horizontalAdvance(panel->text()),
                               panel->height()));
        QVERIFY2(!text.intersects(bar), qPrintable(where));
        // The panel has to hold the text plus its frame on both sides.
        QVERIFY2(panel->width() >= text.width() + 2 * panel->frameWidth(),
                 qPrintable(where));
        QVERIFY2(text.right() < width, qPrintable(where));
      }
    }
    // A wide window keeps the bar at its full width.
    QCOMPARE(form.Pgb().width(), TwipsToPixels(5655, form.logicalDpiX()));
  }

  void AMessageBoxIsWideEnoughForItsCaption() {
    MainForm form;
    int width = 0;
    QString title;
    // Runs inside the box's modal loop; size and title are noted there and compared after the box
    // is gone.
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (box == nullptr) return;
      width = box->width();
      title = box->windowTitle();
      QTest::keyClick(box, Qt::Key_Return);
    });
    form.ProcedureHost().ShowMessage("1225", "", MessageIcon::None, MessageButtons::Ok);
    QCOMPARE(title, QStringLiteral("Kelvora"));
    // Measured in bold, the wider form a title bar may use, so the check does not pass on a
    // narrower text.
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The caption and room for the title bar's icon and three buttons.
    QVERIFY2(width >= QFontMetrics(bold).horizontalAdvance(title) + 100,
             qPrintable(QString::number(width)));
  }

  void ExitEndsTheProgram() {
    MainForm form;
    Start(form);
    QSignalSpy closed(&form, &MainForm::WindowClosed);
    form.FileMenu(9)->trigger();
    // With no procedure running the close completes within the trigger, so a plain comparison is
    // enough, unlike in the test that closes a busy form.
    QCOMPARE(closed.count(), 1);
    QVERIFY(!form.isVisible());
  }
};

}  // namespace kelvora

// Supplies main with the QApplication that widgets need and runs the slots. The test class is
// declared in a source file and not a header, so its generated moc code has to be included after
// it.
QTEST_MAIN(kelvora::MainFormTest)
#include "main_form_test.moc"
