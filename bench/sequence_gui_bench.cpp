#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>

#include "mainwindow/workbench_windows.h"

namespace kelvora {
namespace {

// The row sweep over every row of the empty 3250-vertex matrix, generated
// and sent through the workbench's buttons: the list box follows the queue
// and the event loop runs at the host's yields all the way.
void BM_WorkbenchRowSweepSend(benchmark::State& run) {
  for (auto _ : run) {
    run.PauseTiming();
    WorkbenchWindows workbench;
    workbench.Load();
    workbench.Main().resize(1280, 900);
    workbench.Main().show();
    workbench.Toolbox().SetSizeText(QStringLiteral("3250"));
    GraphState& state = workbench.Main().State();
    if (state.GraphSize != 3250) std::abort();
    state.CursorRow = 1;
    state.SelRows = 3250;
    SequenceForm& form = workbench.Sequence();
    form.Opt(10)->click();
    QCoreApplication::processEvents();
    run.ResumeTiming();
    form.Cmd(1)->click();
    form.Cmd(2)->click();
    run.PauseTiming();
    if (!state.Queue.empty() && state.Queue.Front().IsCell()) std::abort();
    run.counters["edges_of_vertex_1"] = state.Matrix(1, 1) / 2.0;
    run.ResumeTiming();
  }
}
BENCHMARK(BM_WorkbenchRowSweepSend)->Unit(benchmark::kMillisecond)->Iterations(2);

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
