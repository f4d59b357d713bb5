// Reading a 200,000-line multi-line reply through FtpControl, beside a bare socket read loop that
// receives the same bytes from the same kind of server in the same run. The ratio of the two times is
// what the control connection's line reading costs.
#include "net/FtpControl.h"
#include "store/SiteEntry.h"
#include "support/ScriptedFtpServer.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using sitekeep::test::ScriptedFtpServer;

namespace {

// Counts every line of the reply: 199,999 "200-" continuation lines plus the one closing "200 "
// line, so the reader has to go through all of them before it reaches the end.
constexpr int kLines = 200000;

// Built once on first use and shared by both benchmarks, so both receive the same bytes. Its size
// also sets the bytes-processed figure and tells the bare loop when to stop.
const std::string& Reply()
{
    static const std::string reply = [] {
        std::string text;
        for (int i = 0; i < kLines - 1; ++i)
            text += "200- user" + std::to_string(i) + "       staff       12345 MB     67890 MB  1:3  *@10.0.0.1\r\n";
        // In FTP's multi-line form, the line that starts with the code and a blank is the one that
        // closes the reply.
        text += "200 End of user list\r\n";
        return text;
    }();
    return reply;
}

// Logs on once, outside the timed loop, so only the STAT exchanges are timed; each iteration reads
// one whole reply into m_reply.
void BM_ControlConnectionReadReply(benchmark::State& state)
{
    ScriptedFtpServer server;
    server.Logon("bench", "bench").ReplyToEach(Reply());
    server.Start();
    SiteEntry site;
    site.ip = "127.0.0.1";
    site.port = std::to_string(server.Port());
    site.user = "bench";
    site.passw = "bench";
    FtpControl ftp;
    // A failed logon skips the benchmark with an error instead of timing a dead connection.
    if (!ftp.Connect(site)) {
        state.SkipWithError("logon failed");
        return;
    }
    for (auto _ : state) {
        // A failed exchange ends the run with an error, so a broken connection never counts as a
        // fast iteration.
        if (!ftp.SendCommandUnrecorded("STAT", false, false)) {
            state.SkipWithError("reply failed");
            break;
        }
        benchmark::DoNotOptimize(ftp.m_reply.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Reply().size()));
    state.counters["lines"] = kLines;
}

// This server has no logon step, so the raw socket can send STAT right away. Nothing splits lines
// here, which makes this the floor the control connection is measured against.
void BM_BareSocketReadLoop(benchmark::State& state)
{
    ScriptedFtpServer server;
    server.ReplyToEach(Reply());
    server.Start();
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        state.SkipWithError("connect failed");
        ::close(fd);
        return;
    }
    // One 4096-byte buffer is reused; only the byte count is kept.
    char buffer[4096];
    for (auto _ : state) {
        ::send(fd, "STAT\r\n", 6, MSG_NOSIGNAL);
        size_t total = 0;
        // Stops at the reply's byte count, because this loop never looks for the closing line. A
        // recv result of 0 or an error breaks out instead of spinning.
        while (total < Reply().size()) {
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            total += static_cast<size_t>(n);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Reply().size()));
    ::close(fd);
}

} // namespace

// Measured in wall time, so time spent blocked in recv waiting for the server counts; CPU time
// would leave that out.
BENCHMARK(BM_ControlConnectionReadReply)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareSocketReadLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
