#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "bench/bench_graphs.h"
#include "mainwindow/workbench_windows.h"
#include "tests/toolbox/block_graphs.h"

namespace kelvora {
namespace {

constexpr int kN = bench::kBenchSize;
constexpr int kD = 2 * bench::kBenchDegree;

// Fill All 2 through the Toolbox button of the whole workbench, its main
// window 1920 x 1080 at the starting cell size: every yield of the fill
// goes through the workbench's host and every block is redrawn in the view.
void BM_FillAll2ThroughTheWorkbench(benchmark::State& bench) {
  const CellMatrix skeleton = testing::CanonicalSkeleton(kN, kD);
  for (auto _ : bench) {
    bench.PauseTiming();
    WorkbenchWindows workbench;
    workbench.Load();
    workbench.Main().resize(1920, 1080);
    workbench.Main().show();
    workbench.Main().LayoutControls();
    if (!InstallMatrix(workbench.Main().State(), workbench.Main().Gui(), skeleton, kD)) {
      std::abort();
    }
    workbench.Main().RedrawMatrix();
    QApplication::processEvents();
    bench.ResumeTiming();
    workbench.Toolbox().Cmd_Click(11);
    bench.PauseTiming();
    bench.counters["visible cells"] = static_cast<double>(workbench.Main().State().VisibleRows) *
                                      workbench.Main().State().VisibleCols;
    bench.ResumeTiming();
  }
}
BENCHMARK(BM_FillAll2ThroughTheWorkbench)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace kelvora

int main(int argc, char** argv) {
  // The windows need a GUI application, never a display.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
