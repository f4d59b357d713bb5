// The trust window in front of a real protected logon (the simulator serving TLS only): an unknown
// certificate is shown with its fingerprint, "Trust once" lasts the run, a changed certificate is a
// warning with both fingerprints and Cancel refuses it.
#include "net/FtpControl.h"
#include "support/SampleSites.h"
#include "support/SimulatorProcess.h"
#include "tls/CertificateTrust.h"
#include "toolkit/MessageBox.h"
#include "ui/sites/TrustWindow.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

SiteEntry SecureSite(int port)
{
    SiteEntry site = sitekeep::test::DemoSite("secure", port);
    site.security = sitekeep::Security::ExplicitTls;
    return site;
}

// A connection whose trust asks through the trust window, keeping the certificate it asked about.
struct AskingConnection
{
    AskingConnection()
    {
        trust.SetPrompt([this](const sitekeep::tls::TrustQuestion& question) {
            shown = question.certificate;
            return TrustWindow::Ask(nullptr, question);
        });
        ftp.SetCertificateTrust(&trust);
        ftp.SetTimeouts(5s, 5s);
    }

    QTemporaryDir dir;
    sitekeep::tls::CertificateTrust trust{dir.path().toStdString() + "/"};
    sitekeep::tls::Certificate shown;
    FtpControl ftp;
};

} // namespace

class TestTrustWindow : public QObject
{
    Q_OBJECT
private slots:
    void init() { MessageBox::setTestMode(true); }
    void cleanup()
    {
        MessageBox::clearAnswers();
        MessageBox::clearShown();
        MessageBox::setTestMode(false);
    }

    void trustOnceAndChangedCertificate()
    {
        sitekeep::test::SimulatorProcess first({"--tls"});
        sitekeep::test::SimulatorProcess second({"--tls"});
        QVERIFY(first.Port() > 0 && second.Port() > 0);
        AskingConnection asking;
        sitekeep::tls::CertificateTrust& trust = asking.trust;
        const sitekeep::tls::Certificate& shown = asking.shown;
        FtpControl& ftp = asking.ftp;

        MessageBox::setNextAnswer(QMessageBox::Apply); // "Trust once"
        QVERIFY(ftp.Connect(SecureSite(first.Port())));
        ftp.Disconnect();
        QCOMPARE(MessageBox::shown().size(), 1);
        const MessageBox::Shown asked = MessageBox::lastShown();
        QCOMPARE(asked.caption, QStringLiteral("Unknown Certificate"));
        QVERIFY(asked.buttons == (QMessageBox::Save | QMessageBox::Apply | QMessageBox::Cancel));
        for (const std::string& part : {shown.fingerprint, shown.subject, shown.issuer, shown.notAfter})
            QVERIFY2(asked.text.contains(QString::fromStdString(part)), qPrintable(asked.text));
        QVERIFY(ftp.Connect(SecureSite(first.Port()))); // not asked again in this run
        ftp.Disconnect();
        QCOMPARE(MessageBox::shown().size(), 1);

        // The second site's endpoint keeps the first one's certificate: its own is a changed one.
        const std::string firstFingerprint = shown.fingerprint;
        QVERIFY(trust.Store().Store("127.0.0.1:" + std::to_string(second.Port()), shown.der));
        MessageBox::clearShown(); // no answer queued: the window's Escape answer, Cancel
        QVERIFY(!ftp.Connect(SecureSite(second.Port())));
        QCOMPARE(MessageBox::shown().size(), 1);
        const MessageBox::Shown warned = MessageBox::lastShown();
        QCOMPARE(warned.caption, QStringLiteral("Certificate Changed"));
        QVERIFY(warned.icon == MessageBox::Icon::Warning);
        QVERIFY(warned.text.contains(QString::fromStdString(firstFingerprint)));
        QVERIFY(warned.text.contains(QString::fromStdString(shown.fingerprint)));
        QVERIFY(shown.fingerprint != firstFingerprint);
        QVERIFY(!ftp.m_connected);
    }

    void subjectCannotShowAFingerprintLineOfItsOwn()
    {
        const QString fake = QStringLiteral("SHA-256: 00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:"
                                            "00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF");
        sitekeep::test::SimulatorProcess sim({"--tls", "--tls-locality", "x\xe2\x80\xa8" + fake.toStdString()});
        QVERIFY(sim.Port() > 0);
        AskingConnection asking;
        QVERIFY(!asking.ftp.Connect(SecureSite(sim.Port()))); // Cancel
        QCOMPARE(MessageBox::shown().size(), 1);

        // The lines as the window shows them: a text view breaks at the Unicode separators too.
        const QString text = MessageBox::lastShown().text;
        const QStringList lines =
            text.split(QRegularExpression(QStringLiteral("\\r\\n|[\\n\\r\\v\\f\\x{85}\\x{2028}\\x{2029}]")));
        QStringList fingerprintLines;
        for (const QString& line : lines) {
            if (line.startsWith(QStringLiteral("SHA-256:")))
                fingerprintLines << line;
        }
        QCOMPARE(fingerprintLines,
                 QStringList{QStringLiteral("SHA-256: ") + QString::fromStdString(asking.shown.fingerprint)});
        QVERIFY2(text.contains(QStringLiteral("x\\u{2028}") + fake), qPrintable(text));
    }
};

QTEST_MAIN(TestTrustWindow)
#include "tst_TrustWindow.moc"
