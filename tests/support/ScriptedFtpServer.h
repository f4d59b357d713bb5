#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ssl_st;
struct ssl_ctx_st;

namespace sitekeep::test {

struct TlsIdentity;

// An FTP server on 127.0.0.1 (a free port) that plays a script written before the client connects.
// The steps run in order on a thread of the server's own, on one client connection at a time:
//
//     ScriptedFtpServer server;
//     server.Logon("bob", "secret");          // 220 greeting, USER bob / 331, PASS secret / 230
//     server.Expect("SITE WHO");              // the next command line must be exactly this
//     server.Reply("200-Online:");            // text + CR LF
//     server.Send("200 End\r\n", 3);          // raw bytes, here in 3-byte pieces
//     server.Start();
//     ... connect a client to server.Port() and run it ...
//     EXPECT_TRUE(server.Finish()) << server.Report();
//
// A command that differs from the script, or a step that waits longer than the step timeout (5 s),
// records a failure, closes the connection and ends the script. Once the script has ended, any
// further command line is a failure too ("unexpected") and closes the connection, so a client never
// waits for a reply that is not coming. Data connections: Passive() or Active() answers PASV or PORT,
// and SendData() then plays the data connection in that mode.
class ScriptedFtpServer
{
public:
    ScriptedFtpServer();
    ~ScriptedFtpServer(); // closes every socket and stops the thread at once
    ScriptedFtpServer(const ScriptedFtpServer&) = delete;
    ScriptedFtpServer& operator=(const ScriptedFtpServer&) = delete;

    int Port() const { return m_port; }

    // Script steps; add them before Start().
    ScriptedFtpServer& Send(std::string bytes, size_t pieceSize = 0,
                            std::chrono::milliseconds pause = std::chrono::milliseconds(0));
    ScriptedFtpServer& Reply(const std::string& line); // line + CR LF
    ScriptedFtpServer& Expect(const std::string& command);
    ScriptedFtpServer& ExpectAny(); // any one command line
    ScriptedFtpServer& Pause(std::chrono::milliseconds pause);
    ScriptedFtpServer& CloseConnection(); // early close of the control connection
    ScriptedFtpServer& ResetConnection(); // the control connection ends with a reset (RST), not a close
    ScriptedFtpServer& Silence();         // say nothing more; keep the connection open until the client closes
    ScriptedFtpServer& AcceptNext();      // close the connection and wait for the next client
    // Answers every further command line with these bytes, until the client closes. Ends the script.
    ScriptedFtpServer& ReplyToEach(std::string bytes);
    // 220 greeting, then USER/331 and PASS/230.
    ScriptedFtpServer& Logon(const std::string& user, const std::string& password);
    // 220 greeting, AUTH TLS/234 and the handshake showing identity, then USER/331, PASS/230,
    // PBSZ 0/200 and PROT P/200, all through TLS.
    ScriptedFtpServer& SecureLogon(const TlsIdentity& identity, const std::string& user, const std::string& password);
    // Expects "PASV", listens on 127.0.0.1 and replies 227 announcing announcedAddress (four numbers
    // joined by ",") with the listener's port.
    ScriptedFtpServer& Passive(const std::string& announcedAddress = "127,0,0,1");
    // Expects "PORT h1,h2,h3,h4,p1,p2" and replies "200 PORT command successful".
    ScriptedFtpServer& Active();
    // How SendData ends its data connection: a close, a reset (RST) as a crashed server would, or a
    // close after the client has given up on it (a client that abandons the transfer; no failure).
    enum class DataEnd
    {
        Close,
        Reset,
        ClientGivesUp
    };
    // Opens the data connection of the last Passive() or Active() (accepts, or connects to the PORT
    // address, which must be on loopback), sends the bytes in pieces, and ends it.
    ScriptedFtpServer& SendData(std::string bytes, size_t pieceSize = 0,
                                std::chrono::milliseconds pause = std::chrono::milliseconds(0),
                                DataEnd end = DataEnd::Close);
    // The server's side of a TLS handshake on the control connection, showing identity; every later
    // command and reply goes through TLS. Data connections stay plain.
    ScriptedFtpServer& StartTls(const TlsIdentity& identity);
    // Runs action on the server's thread at this point of the script.
    ScriptedFtpServer& Call(std::function<void()> action);
    // How many command lines have arrived and wait to be read by the script (plain connections), for
    // a Call() step: a pipelining client has sent the next ones before their turn.
    size_t WaitingCommandLines() const;

    void Start();
    // Waits (at most timeout) until every step has run; true when none failed.
    bool Finish(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The failures so far, one per line, for a test's failure message.
    std::string Report() const;
    // Every command line received, in order, without CR LF.
    std::vector<std::string> Commands() const;
    int Connections() const { return m_connections.load(); }
    // The port of the last PORT command (0 before one); usable from a Call() step.
    int ActivePort() const { return m_activePort.load(); }

private:
    using Step = std::function<bool()>; // false ends the script

    ScriptedFtpServer& Add(Step step);
    void Run();
    bool AcceptClient();
    bool ReadCommand(std::string& line, bool untilClosed = false);
    bool Write(int fd, const std::string& bytes, size_t pieceSize, std::chrono::milliseconds pause);
    bool WaitReadable(int fd);
    void Fail(const std::string& text);
    void CloseClient();
    // Reads what the client sent on the control connection, through TLS once it has started.
    long ReceiveClient(char* buffer, size_t size);

    std::vector<Step> m_steps;
    int m_listener = -1;
    int m_port = 0;
    int m_client = -1;
    int m_dataListener = -1;
    std::atomic<int> m_activePort{0};
    std::string m_activeHost;
    bool m_passive = true;
    std::string m_pending; // bytes read beyond the last command line
    ssl_ctx_st* m_tlsContext = nullptr;
    ssl_st* m_tls = nullptr; // the control connection's TLS, once started
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_failures;
    std::vector<std::string> m_commands;
};

} // namespace sitekeep::test
