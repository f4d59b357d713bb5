/*
 * Runs the simulator script under the configured Python interpreter as a child process and keeps
 * its files in a private temporary directory. These are the port file it writes once it listens,
 * the control file that Command appends lines to, and the record file that NewCommands reads.
 * Standard output and standard error share one channel, so failure messages hold both. The
 * destructor calls Stop.
 */
#include "gui/support/Simulator.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

Simulator::Simulator(QString daemon, QString login, QStringList extraArguments)
    : m_daemon(std::move(daemon)), m_login(std::move(login)), m_extraArguments(std::move(extraArguments))
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

Simulator::~Simulator()
{
    Stop();
}

QString Simulator::ScriptPath()
{
    return QStringLiteral(SITEKEEP_SOURCE_DIR "/tools/sitekeep-sim");
}

bool Simulator::Available()
{
    return QFileInfo::exists(ScriptPath());
}

bool Simulator::Start(int timeoutMs)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary directory");
        return false;
    }
    const QString portFile = m_dir.filePath(QStringLiteral("port"));
    // Port 0 leaves the choice of port to the simulator, which then reports the port through the
    // port file.
    QStringList arguments{ScriptPath(),
                          QStringLiteral("--daemon"),
                          m_daemon,
                          QStringLiteral("--port"),
                          QStringLiteral("0"),
                          QStringLiteral("--port-file"),
                          portFile,
                          QStringLiteral("--login"),
                          m_login,
                          QStringLiteral("--control"),
                          m_dir.filePath(QStringLiteral("control"))};
    // The flag is read only here, so RecordCommands has to be called before Start for recording to
    // take effect.
    if (m_recording)
        arguments += {QStringLiteral("--record"), m_dir.filePath(QStringLiteral("received"))};
    arguments += m_extraArguments;
    m_process.start(QStringLiteral(SITEKEEP_PYTHON), arguments);
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("could not start ") + QStringLiteral(SITEKEEP_PYTHON);
        return false;
    }

    // The simulator writes the port file once it listens; a half-written file reads as no number yet.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QFile file(portFile);
        if (file.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const uint port = QString::fromLatin1(file.readAll()).trimmed().toUInt(&ok);
            // An empty or partly written file either fails toUInt or yields 0, so the loop keeps
            // polling; 65535 is the highest port it accepts.
            if (ok && port > 0 && port < 65536) {
                m_port = static_cast<quint16>(port);
                return true;
            }
        }
        // waitForFinished(50) doubles as the pause between polls and returns true only when the
        // process ended within those 50 ms.
        if (m_process.state() == QProcess::NotRunning || m_process.waitForFinished(50)) {
            m_error = QStringLiteral("the simulator ended early: ") + Output();
            return false;
        }
    }
    m_error = QStringLiteral("the simulator did not write its port in time: ") + Output();
    Stop();
    return false;
}

bool Simulator::Command(const QString& line)
{
    QFile control(m_dir.filePath(QStringLiteral("control")));
    if (!control.open(QIODevice::Append))
        return false;
    return control.write((line + QLatin1Char('\n')).toUtf8()) > 0 && control.flush();
}

void Simulator::Stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString Simulator::Output()
{
    // readAll drains the process buffer, so the text is added to m_output and a later call still
    // returns everything printed so far.
    m_output += m_process.readAll();
    return QString::fromUtf8(m_output);
}

QStringList Simulator::NewCommands()
{
    QFile file(m_dir.filePath(QStringLiteral("received")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The whole file is read each time and the first m_commandsSeen lines are skipped: for
    // example, 5 lines with 3 already seen return the last 2 and set the count to 5.
    const QStringList fresh = lines.mid(m_commandsSeen);
    m_commandsSeen = lines.size();
    return fresh;
}
