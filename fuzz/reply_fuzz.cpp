// Feeds arbitrary bytes to the reply reader as a server would send them: through a socket, in chunks of
// sizes the input chooses, with the line and reply caps of the connection in force. The first byte
// chooses the chunk sizes and how often the rest is repeated (with its top bit, up to some 256 KiB in
// all), so that lines past the 64 KiB cap occur. Every reply read must be whole lines within the caps,
// start with a code (three digits and a blank, "-" or the line's end), and end with a line of the same
// code and a blank when it starts with "-"; anything else must have ended the connection.
#include "net/FtpConnection.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

class Reader : public FtpConnection
{
public:
    explicit Reader(int fd)
    {
        SetTimeouts(std::chrono::milliseconds(2000), std::chrono::milliseconds(2000));
        m_channel.Adopt(fd);
        m_connected = true;
    }
    ~Reader() override { CloseControlChannel(); }
    bool Next() { return ReadReply(false, false); }

protected:
    void Echo(const std::string&, PaneRole, bool, bool) override {}
    void DisconnectNow() override {}
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void Check(const std::string& reply, int replyClass)
{
    if (reply.size() < 4 || reply.back() != '\n' || reply.size() > FtpConnection::kMaxReply)
        std::abort();
    if (!IsDigit(reply[0]) || !IsDigit(reply[1]) || !IsDigit(reply[2]) || replyClass != reply[0] - '0')
        std::abort();
    size_t start = 0;
    size_t last = 0;
    for (size_t end = reply.find('\n'); end != std::string::npos; end = reply.find('\n', start)) {
        if (end == start || end - start > FtpChannel::kMaxLine) // empty lines are never kept
            std::abort();
        last = start;
        start = end + 1;
    }
    if (reply[3] == '-' && (reply.compare(last, 3, reply, 0, 3) != 0 || reply[last + 3] != ' '))
        std::abort();
    if (reply[3] != '-' && reply[3] != ' ' && reply[3] != '\n')
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t control = data[0];
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t most = (control & 0x80) ? 262144 / std::max<size_t>(1, body.size()) : 4;
    const size_t repeats = std::max<size_t>(1, std::min<size_t>(most, 1 + (control & 0x7F) * 64));

    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return 0;
    std::thread server([&] {
        uint32_t state = control * 2654435761u + 1;
        for (size_t r = 0; r < repeats; ++r) {
            size_t at = 0;
            while (at < body.size()) {
                state = state * 1103515245u + 12345u;
                const size_t chunk = std::min<size_t>(body.size() - at, 1 + (state >> 16) % 97);
                const ssize_t sent = ::send(fds[1], body.data() + at, chunk, MSG_NOSIGNAL);
                if (sent <= 0) {
                    ::close(fds[1]);
                    return; // the reader gave up on the connection
                }
                at += static_cast<size_t>(sent);
            }
        }
        ::close(fds[1]);
    });
    {
        Reader reader(fds[0]);
        while (reader.m_connected && reader.Next())
            Check(reader.m_reply, reader.m_replyClass);
    }
    server.join();
    return 0;
}
