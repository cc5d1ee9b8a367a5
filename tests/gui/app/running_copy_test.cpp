// What a start does beside a copy already running on its files: it goes on alone, hands its
// request over and ends, or names a copy that does not answer in a box and ends with 1.

#include "app/running_copy.h"
#include "desktop/single_instance.h"
#include "tests/support/captured_stderr.h"
#include "tests/support/modal_answer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

// Drives one start decision in-process against a second process, the probe, which may already hold
// the same folder. Each row gives the probe's state, the command to hand over, and the exit code,
// box and probe output to expect. The test gives both sides one runtime directory, waits until the
// probe reports its claim, stops it if the row says so, and only then makes its own SingleInstance
// and asks for the decision.
class RunningCopyTest : public QObject {
    Q_OBJECT

private slots:
    void aStartBesideARunningCopy_data();
    void aStartBesideARunningCopy();
};

void RunningCopyTest::aStartBesideARunningCopy_data() {
    QTest::addColumn<QString>("running"); // none, answering, stopped
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("exitCode"); // -1: the start goes on
    QTest::addColumn<bool>("box");
    QTest::addColumn<QString>("probeSays"); // what the running copy printed, if anything
    QTest::newRow("alone") << "none"
                           << "activate" << -1 << false << QString();
    QTest::newRow("beside a copy that answers")
        << "answering"
        << "activate" << 0 << false << "requested activate ";
    // The copy is alive here, so the start ends with 1 but shows no box; only the silent copy gets
    // one.
    QTest::newRow("with a command the copy does not know") << "answering"
                                                           << "export" << 1 << false << QString();
    QTest::newRow("beside a stopped copy") << "stopped"
                                           << "activate" << 1 << true << QString();
}

void RunningCopyTest::aStartBesideARunningCopy() {
    QFETCH(QString, running);
    QFETCH(QString, command);
    QFETCH(int, exitCode);
    QFETCH(bool, box);
    QFETCH(QString, probeSays);
    QTemporaryDir temp;
    const QString runtime = temp.filePath(QStringLiteral("runtime"));
    QVERIFY(::mkdir(QFile::encodeName(runtime).constData(), 0700) == 0);
    // Set before the probe starts, because a child process takes over the environment as it is at
    // that moment.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const std::string folder = QFile::encodeName(temp.path()).toStdString() + "/";

    QProcess probe;
    if (running != QLatin1String("none")) {
        probe.start(QStringLiteral(SINGLE_INSTANCE_PROBE),
                    {QStringLiteral("claim"), QString::fromStdString(folder)});
        QByteArray said;
        // Output may arrive in pieces, so it is added up until the whole line is there. Going on
        // earlier would let the test's own claim come first.
        QTRY_VERIFY2_WITH_TIMEOUT((said += probe.readAll()).contains("first\n"), said.constData(),
                                  10000);
        if (running == QLatin1String("stopped")) {
            // SIGSTOP leaves the process in existence but unable to run, so it cannot answer.
            QVERIFY(::kill(static_cast<pid_t>(probe.processId()), SIGSTOP) == 0);
        }
    }
    const QString expected = QStringLiteral("Vantry Calendar already runs on the files in %1 "
                                            "(process %2) and does not answer.")
                                 .arg(QString::fromStdString(folder))
                                 .arg(probe.processId());
    // Stays without a value when the start goes on; value_or(-1) below maps that to the rows' -1.
    std::optional<int> code;
    QString stderrText;
    {
        std::unique_ptr<ExpectMessageBox> expectBox;
        std::unique_ptr<NoModalExpected> noBox;
        if (box) {
            expectBox = std::make_unique<ExpectMessageBox>(QStringLiteral("Error"), expected);
        } else {
            noBox = std::make_unique<NoModalExpected>();
        }
        CapturedStandardError captured;
        SingleInstance copy(folder);
        code = startBesideRunningCopy(copy, folder, {command, {}});
        stderrText = captured.text();
        if (box) {
            QVERIFY2(expectBox->matched(), qPrintable(expectBox->seen()));
        } else {
            QVERIFY2(noBox->clean(), qPrintable(noBox->seen().join(u'\n')));
        }
    }
    QCOMPARE(code.value_or(-1), exitCode);
    // The box's text must also reach standard error.
    if (box) {
        QVERIFY2(stderrText.contains(expected), qPrintable(stderrText));
    }
    if (!probeSays.isEmpty()) {
        // The probe prints in its own time, so its output is polled for.
        QByteArray said;
        QTRY_VERIFY2((said += probe.readAll()).contains(probeSays.toUtf8()), said.constData());
    }
    // A stopped probe is continued, then killed and waited for, so that it is gone before the next
    // row.
    if (probe.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(probe.processId()), SIGCONT);
        probe.kill();
        probe.waitForFinished(5000);
    }
}

QTEST_MAIN(RunningCopyTest)
#include "running_copy_test.moc"
