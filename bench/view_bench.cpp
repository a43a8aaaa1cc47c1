#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "bench/bench_graphs.h"
#include "core/graph_state.h"
#include "view/matrix_status_bar.h"
#include "view/rendering.h"
#include "view/view_geometry.h"

namespace kelvora {
namespace {

constexpr int kN = bench::kBenchSize;
constexpr int kDegree = bench::kBenchDegree;

class QuietHost : public Host {};

// A full-HD view over the dense matrix, scrolled into its middle.
struct DenseView {
  explicit DenseView(int cell_size) {
    QuietHost host;
    if (!InstallMatrix(state, host, bench::DenseMatrix3250(), 2 * kDegree)) std::abort();
    pbx.resize(1920, 1080);
    pbx2.resize(1920, 16);
    pbx3.resize(16, 1080);
    PrepareSurfaces(Surfaces(), {212, 208, 200}, {0, 0, 0});
    state.CellSize = static_cast<std::uint8_t>(cell_size);
    ApplyViewExtent(state, ComputeViewExtent(1920, 1080, cell_size, kN));
    state.TopRow = 1000;
    state.LeftCol = 1200;
    state.CursorRow = 1010;
    state.CursorCol = 1210;
    state.SelRows = -5;
    state.SelCols = 8;
    state.SelectionVisible = true;
  }
  MatrixSurfaces Surfaces() { return {&pbx, &pbx2, &pbx3, &stb}; }

  GraphState state;
  PictureBox pbx;
  PictureBox pbx2;
  PictureBox pbx3;
  MatrixStatusBar stb;
};

void BM_RedrawMatrix(benchmark::State& bench) {
  DenseView view(static_cast<int>(bench.range(0)));
  for (auto _ : bench) {
    RedrawMatrix(view.state, view.Surfaces());
    benchmark::DoNotOptimize(view.pbx.PersistentImage().constBits());
  }
  bench.counters["cells"] = static_cast<double>(view.state.VisibleRows) * view.state.VisibleCols;
}
BENCHMARK(BM_RedrawMatrix)->Arg(2)->Arg(5)->Arg(12)->Unit(benchmark::kMillisecond);

// The same with the "StrongCheck" switch ticked: every open cell in view is
// tested for being dead.
void BM_RedrawMatrixStrongCheck(benchmark::State& bench) {
  DenseView view(static_cast<int>(bench.range(0)));
  view.state.StrongCheckDisplay = true;
  for (auto _ : bench) {
    RedrawMatrix(view.state, view.Surfaces());
    benchmark::DoNotOptimize(view.pbx.PersistentImage().constBits());
  }
}
BENCHMARK(BM_RedrawMatrixStrongCheck)->Arg(2)->Arg(12)->Unit(benchmark::kMillisecond);

// Scrolling: every redraw shows other columns and rows, so that the ruler
// labels are new ones too.
void BM_ScrollRedraw(benchmark::State& bench) {
  DenseView view(static_cast<int>(bench.range(0)));
  const int columns = kN - view.state.VisibleCols;
  const int rows = kN - view.state.VisibleRows;
  int step = 0;
  for (auto _ : bench) {
    ++step;
    view.state.LeftCol = (step * 37) % columns;
    view.state.TopRow = (step * 53) % rows;
    RedrawMatrix(view.state, view.Surfaces());
    benchmark::DoNotOptimize(view.pbx.PersistentImage().constBits());
  }
}
BENCHMARK(BM_ScrollRedraw)->Arg(2)->Arg(5)->Arg(12)->Unit(benchmark::kMillisecond);

// The work of one pointer move while a selection is dragged.
void BM_DragSelectionStep(benchmark::State& bench) {
  DenseView view(static_cast<int>(bench.range(0)));
  RedrawMatrix(view.state, view.Surfaces());
  view.pbx.SetRetained(false);
  std::int16_t extent = 2;
  for (auto _ : bench) {
    view.state.SelCols = extent;
    extent = static_cast<std::int16_t>(extent % 300 + 2);
    view.pbx.Clear();
    DrawSelection(view.state, view.pbx);
    UpdateStatusBar(view.state, view.stb);
    benchmark::DoNotOptimize(view.pbx.ShownImage().constBits());
  }
}
BENCHMARK(BM_DragSelectionStep)->Arg(2)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora

int main(int argc, char** argv) {
  // The picture boxes need a GUI application, never a display.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
