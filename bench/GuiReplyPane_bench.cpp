// Appending a 100,000-line reply to the console pane the way the control connection does it: one
// Append per reply line, then the event loop runs once (the pane inserts everything it gathered in one
// go and the window paints). The figure is the time from the first line to the painted pane.
#include "GuiBenchMain.h"
#include "ui/console/ReplyPaneWidget.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 100000;

const std::vector<std::string>& ReplyLines()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> result;
        result.reserve(kLines);
        for (int i = 0; i < kLines - 1; ++i)
            result.push_back("200- user" + std::to_string(i) +
                             "       staff       12345 MB     67890 MB  1:3  *@10.0.0.1\n");
        result.push_back("200 End of user list\n");
        return result;
    }();
    return lines;
}

void AppendReplyLineByLine(benchmark::State& state)
{
    const auto& lines = ReplyLines();
    ReplyPaneWidget pane;
    pane.resize(900, 400);
    pane.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        for (const std::string& line : lines)
            pane.Append(line, PaneRole::Reply);
        pane.Flush();
        pane.repaint();
        state.PauseTiming();
        pane.Clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(AppendReplyLineByLine)->Unit(benchmark::kMillisecond);

// The same reply behind 50,000 lines already in the pane: the panes keep everything, so later replies
// land in a long document.
void AppendReplyToFullPane(benchmark::State& state)
{
    const auto& lines = ReplyLines();
    ReplyPaneWidget pane;
    pane.resize(900, 400);
    pane.show();
    for (int i = 0; i < kLines / 2; ++i)
        pane.Append(lines[static_cast<size_t>(i)], PaneRole::Reply);
    pane.Flush();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        for (const std::string& line : lines)
            pane.Append(line, PaneRole::Reply);
        pane.Flush();
        pane.repaint();
        state.PauseTiming();
        // Take the reply off again so every round starts from the same document.
        QTextCursor cursor(pane.document());
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor, kLines);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(AppendReplyToFullPane)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
