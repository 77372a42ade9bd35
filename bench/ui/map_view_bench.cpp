// One Zobraz on the largest map (15 x 17 = 255 fields) followed by an immediate repaint
// of the window, against painting the same 255 tile pictures into one QImage with a
// QPainter: what the window's widgets cost beside the bare drawing. Both run in one
// process on the offscreen platform, and the ratio is printed at the end.
#include "ui/frm_main.h"

// own
#include "model/map_tiles.h"
#include "ratio_reporter.h"

// Qt
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QWindow>

// benchmark
#include <benchmark/benchmark.h>

// std
#include <memory>
#include <string>
#include <vector>

using namespace quillmoor;

namespace {

constexpr int kCols = 15;
constexpr int kRows = 17;

frmMain* g_window = nullptr;

// A mid-game map: both teams hold land of every terrain, some with armies, and the
// rest is free or impassable, so the fog and every picture kind are exercised.
void LayOutMidGame(World& w)
{
    w.MapCols = kCols;
    w.MapRows = kRows;
    w.Cells.ResetBlank(kCols * kRows);
    w.Players.ResetBlank(0);
    w.Players.Append(Player{.Name = "Brouk", .Team = "les", .HQ = "B2", .Active = true});
    w.Players.Append(Player{.Name = "Cvrcek", .Team = "louka", .HQ = "M14", .Active = true});
    const char* terrains = "NNBSNNNXNBNSNNN";
    for (int k = 1; k <= kCols * kRows; ++k) {
        Cell& cell = w.Cells[k];
        const int column = (k - 1) % kCols;
        const int row = (k - 1) / kCols;
        cell.Terrain = std::string(1, terrains[(column + row * 7) % kCols]);
        if (cell.Terrain == "X")
            continue;
        if (column < 6 && row < 8)
            cell.Owner = "Brouk";
        else if (column > 8 && row > 8)
            cell.Owner = "Cvrcek";
        cell.ArmyCount = static_cast<int16_t>(!cell.Owner.empty() && (k % 3 == 0) ? 5 : 0);
    }
    w.Loaded = true;
}

void BM_ZobrazAndRepaint(benchmark::State& state)
{
    frmMain& window = *g_window;
    for (auto _ : state) {
        window.Zobraz();
        window.repaint();
    }
}
BENCHMARK(BM_ZobrazAndRepaint)->Unit(benchmark::kMicrosecond);

void BM_PaintTilesIntoImage(benchmark::State& state)
{
    const toolkit::ImageList il;
    World world;
    LayOutMidGame(world);
    const std::vector<int> images = DrawTiles(world, ViewMode::AsLes, kCols * kRows);
    QImage canvas(kCols * toolkit::ImageList::kSize, kRows * toolkit::ImageList::kSize,
                  QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&canvas);
        for (int k = 0; k < kCols * kRows; ++k)
            painter.drawPixmap((k % kCols) * toolkit::ImageList::kSize, (k / kCols) * toolkit::ImageList::kSize,
                               il.Picture(images[static_cast<size_t>(k)]));
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_PaintTilesIntoImage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto window = std::make_unique<frmMain>();
    window->show();
    LayOutMidGame(window->world());
    window->RefreshAr();
    window->o(1)->setChecked(true);
    // A repaint paints only into an exposed window: let the platform expose it first.
    while (!window->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    g_window = window.get();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter reporter("BM_ZobrazAndRepaint", "BM_PaintTilesIntoImage", "Zobraz + repaint / painting into an image");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
