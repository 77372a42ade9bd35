// One step back at the end of the generated 32767-event replay, as the window does it
// (the rebuild from event 1, change_info and Zobraz), against the rebuild alone (events
// 1..32766 applied to a World), in one run on the offscreen platform. The window's own
// share should stay small beside the engine's; the ratio is printed at the end.
//
// Beside them, -->| on a small hostile file: 16000 players founding their post on one
// field, and 16000 attacks that each capture all of them again (a 1.2 MB replay), and the
// fitting of one such attack's description into its label, and of a description holding
// one very long word; and the same step back at the end of N players followed by N trades
// between the last two (goal at N = 16000: at most 3 x the step back on the generated
// replay; the ratio is printed at the end).
#include "ui/frm_main.h"

// own
#include "engine/engine.h"
#include "model/replay_loader.h"
#include "ratio_reporter.h"
#include "replay_generator.h"

// Qt
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWindow>

// benchmark
#include <benchmark/benchmark.h>

// std
#include <cstdio>
#include <memory>
#include <string>

using namespace quillmoor;

namespace {

constexpr int kEvents = 32767;

std::string g_replay;
frmMain* g_window = nullptr;
long g_windowMessages = 0;

// The window stands at event `last`: each round steps back, timed with the paint it asks
// for, and forward again.
void StepBack(benchmark::State& state, frmMain& window, int16_t last)
{
    for (auto _ : state) {
        window.cmdBack_Click();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (window.CurrentEvent != last - 1)
            state.SkipWithError("the step back did not reach the last event but one");
        // Back to the end for the next round: one event forward, and the paints the
        // steps asked for.
        window.cmdForw_Click();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_StepBackAtTheEnd(benchmark::State& state)
{
    StepBack(state, *g_window, kEvents);
}
BENCHMARK(BM_StepBackAtTheEnd)->Unit(benchmark::kMillisecond);

void BM_RebuildAlone(benchmark::State& state)
{
    World world;
    long messages = 0;
    const MessageSink sink = [&messages](const std::string&) { ++messages; };
    LoadReplay(world, g_replay, sink);
    if (world.EventCount != kEvents) {
        state.SkipWithError("the generated replay does not load to 32767 events");
        return;
    }
    for (auto _ : state) {
        ApplyEvents(world, 1, kEvents - 1, sink);
        benchmark::DoNotOptimize(world.ActionText.data());
    }
}
BENCHMARK(BM_RebuildAlone)->Unit(benchmark::kMillisecond);

// Writes the replay into the folder and opens it in the window, as the menu does.
bool OpenReplay(benchmark::State& state, frmMain& window, const QTemporaryDir& dir, const std::string& bytes)
{
    const QString path = dir.filePath(QStringLiteral("replay.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
            state.SkipWithError("the replay could not be written");
            return false;
        }
    }
    window.dialogs().message = [](const QString&) { ++g_windowMessages; };
    window.dialogs().openFile = [path] { return path; };
    window.show();
    window.mnuOtevritItem_Click();
    return true;
}

void BM_StepBackAfterTrades(benchmark::State& state)
{
    const QTemporaryDir dir;
    frmMain window;
    if (!OpenReplay(state, window, dir, support::GenerateTradeReplay(static_cast<int>(state.range(0)))))
        return;
    // As for the generated replay: a view with fog, standing at the last event.
    window.o(1)->setChecked(true);
    window.cmdEnd_Click();
    QCoreApplication::processEvents();
    StepBack(state, window, window.CurrentEvent);
}
BENCHMARK(BM_StepBackAfterTrades)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_EndOfCaptureStorm(benchmark::State& state)
{
    const QTemporaryDir dir;
    frmMain window;
    if (!OpenReplay(state, window, dir, support::GenerateCaptureReplay(static_cast<int>(state.range(0)))))
        return;
    for (auto _ : state) {
        window.cmdEnd_Click();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_EndOfCaptureStorm)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Times setting text into the window's description label, and the paints it asks for.
void TimeDescription(benchmark::State& state, const QString& text)
{
    frmMain& window = *g_window;
    for (auto _ : state) {
        window.lbl->setText(text);
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.lbl->setText(QString());
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The description of one attack of that storm, 16000 captured posts long, set into its
// label: it is cut to what the label shows, at a cost that does not grow with its length.
void BM_FitCaptureDescription(benchmark::State& state)
{
    QString text = QStringLiteral("Utok z B0 (Bojovnik1) na A0 (Bojovnik2) s 0 jednotkami.\nUtok se zdaril prezilo 0 jednotek");
    for (int k = 1; k <= state.range(0); ++k)
        text += QStringLiteral("\nDobyto veleni hrace V%1").arg(k);
    text += QStringLiteral("\nAkce stala 5 tah(u).");
    TimeDescription(state, text);
}
BENCHMARK(BM_FitCaptureDescription)->Arg(5)->Arg(16000)->Unit(benchmark::kMillisecond);

// The description of a purchase whose army type is one word of that many letters (a
// hostile file's `buy`), set into its label: the word is cut to what the label can show
// before anything is laid out, so the cost does not grow with the word.
void BM_FitLongWord(benchmark::State& state)
{
    const QString text = QStringLiteral("Nakup 1 jednotek typu ") + QString(state.range(0), QLatin1Char('W')) +
                         QStringLiteral(" na B1. Cena 100ml nektaru.");
    TimeDescription(state, text);
}
BENCHMARK(BM_FitLongWord)->Arg(1000)->Arg(250000)->Arg(4000000)->Unit(benchmark::kMillisecond);

// A hostile replay of long words: a `buy` of an army type of 50 million letters, then a
// `trade` naming a player of 20 million. -->| shows the trade, <---- from there the buy,
// and ----> the trade again; each should cost about what loading and applying the file
// costs (quillmoor-dump --check on it), not what laying out the words would.
constexpr int kLongArmyType = 50'000'000;
constexpr int kLongPlayerName = 20'000'000;

std::string LongWordReplay()
{
    std::string bytes = "x;Dlouha slova;2;2;2;3\r\n"
                        "2003-10-03-09-00-00;create_world;NNNN\r\n"
                        "2003-10-03-09-01-00;create_hq;Brouk;les;A0\r\n"
                        "2003-10-03-09-02-00;create_hq;Cvrcek;louka;B1\r\n";
    bytes += "2003-10-03-09-03-00;buy;A0;" + std::string(kLongArmyType, 'W') + ";1\r\n";
    bytes += "2003-10-03-09-04-00;trade;Brouk;" + std::string(kLongPlayerName, 'P') + ";10\r\n";
    return bytes;
}

// range(0): 0 -->| from the first event, 1 <---- from the last, 2 ----> from the one before.
void BM_LongWordReplay(benchmark::State& state)
{
    static const support::GeneratedReplayFile file("long-words", LongWordReplay());
    static frmMain* window = [] {
        auto* w = new frmMain;
        w->dialogs().message = [](const QString&) { ++g_windowMessages; };
        w->dialogs().openFile = [] { return QString::fromStdString(file.path()); };
        w->show();
        w->mnuOtevritItem_Click();
        QCoreApplication::processEvents();
        return w;
    }();
    using Step = void (frmMain::*)();
    const Step from[] = {&frmMain::cmdBegin_Click, &frmMain::cmdEnd_Click, &frmMain::cmdBack_Click};
    const Step timed[] = {&frmMain::cmdEnd_Click, &frmMain::cmdBack_Click, &frmMain::cmdForw_Click};
    const auto step = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        (window->*from[step])();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        (window->*timed[step])();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_LongWordReplay)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const support::GeneratedReplayFile replayFile(kEvents);
    g_replay = replayFile.path();

    auto window = std::make_unique<frmMain>();
    // The generated game's engine warnings are counted, not shown in boxes.
    window->dialogs().message = [](const QString&) { ++g_windowMessages; };
    window->dialogs().openFile = [] { return QString::fromStdString(g_replay); };
    window->show();
    while (!window->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window->mnuOtevritItem_Click();
    // A view with fog: the drawing does its full work.
    window->o(1)->setChecked(true);
    window->cmdEnd_Click();
    QCoreApplication::processEvents();
    if (window->CurrentEvent != kEvents) {
        std::fprintf(stderr, "the window did not reach event %d\n", kEvents);
        return 1;
    }
    g_window = window.get();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter reporter("BM_StepBackAtTheEnd", "BM_RebuildAlone", "step back / rebuild alone");
    reporter.AddRatio("BM_StepBackAfterTrades/16000", "BM_StepBackAtTheEnd", "step back after 16000 trades / step back");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
