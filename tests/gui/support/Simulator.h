#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The daemon simulator (tools/sitekeep-sim) as the peer of a GUI test: started with a personality on
// a free loopback port, stopped at destruction. Every wait is bounded.
class Simulator
{
public:
    // daemon is the personality ("glftpd", "raidenftpd", "ioftpd", "g6"); login is "user:password".
    explicit Simulator(QString daemon = QStringLiteral("glftpd"), QString login = QStringLiteral("demo:demo"),
                       QStringList extraArguments = {});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Starts the simulator and waits up to timeoutMs for it to write its port. False (with Error())
    // when it could not start, ended early, or did not say its port in time.
    bool Start(int timeoutMs = 15000);
    // Runs a crowd command of the simulator's side channel ("join zed up file.rar", "leave bob",
    // "drop", "refuse 3"); the simulator runs it within about a tenth of a second.
    bool Command(const QString& line);
    // Ends the simulator: terminate, then kill after a bounded wait.
    void Stop();

    bool IsRunning() const { return m_process.state() != QProcess::NotRunning; }
    quint16 Port() const { return m_port; }
    QString Host() const { return QStringLiteral("127.0.0.1"); }
    QString Error() const { return m_error; }
    // What the simulator printed so far (stdout and stderr), for failure messages.
    QString Output();

    // Called before Start: the simulator records every command it receives.
    void RecordCommands() { m_recording = true; }
    // The recorded commands that arrived since the last call, in order.
    QStringList NewCommands();

    // True when the simulator script is in the source tree, so a test can skip with a clear reason.
    static bool Available();
    static QString ScriptPath();

private:
    QString m_daemon;
    QString m_login;
    QStringList m_extraArguments;
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_output;
    quint16 m_port = 0;
    QString m_error;
    bool m_recording = false;
    qsizetype m_commandsSeen = 0;
};
