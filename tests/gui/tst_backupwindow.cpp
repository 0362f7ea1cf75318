/*
 * Checks backup and restore through the main window's buttons. Each test runs two programs over
 * one test directory: the first writes backup files and closes, and a fresh second one restores
 * from those files. ScriptedPrompter takes queued answers for file and message prompts and records
 * what was shown, so answers are queued before the click that needs them and the records are read
 * afterwards. Closing a first program takes two 'Q' answers, because its results are not saved.
 */
#include "EventThroughWindow.h"
#include "FileBytes.h"
#include "FindControl.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "SessionFixture.h"
#include "engine/backup/BackupSets.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/TDezi5Frm.h"

#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class TestBackupWindow : public QObject
{
    Q_OBJECT

private slots:
    void backUpAndRestoreThroughTheButtons();
    void interruptedBackupRefusedThroughTheButton();
};

// "Backup Tables" on the Finished page writes the set; "Restore Backup" in a fresh program takes
// it up again, and the Event Details page shows what was restored.
void TestBackupWindow::backUpAndRestoreThroughTheButtons()
{
    // dir lives outside the inner block, so the backup files written by the first program are
    // still there for the second.
    ProgramDir dir;
    QString chosen;
    {
        ScriptedPrompter prompter;
        const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
        core::Event &event = fixtureEvent(window->session());
        event.details.map = QStringLiteral("Riverside Park");
        event.details.eventName = QStringLiteral("Winter Parks Series");
        event.details.comments = {QStringLiteral("Wet"), QStringLiteral("Cold")};
        // fileRoot is what setFileNames builds the backup set's file names from.
        event.fileRoot = QStringLiteral("Rivers20261212");
        const int row = event.EntList.addRow();
        event.EntList.setCell(core::EntrantColumn::Surname, row, QStringLiteral("O'Neill"));
        // setEnteredControls gives the row its START/FINISH button, which the restored row is
        // checked for below. The counters are set to match the single row.
        core::setEnteredControls(event.EntList, row);
        event.counters.registered = event.counters.enteredRows = 1;
        openParticipantPage(*window, TDezi5Frm::FinishedPage);
        QTest::mouseClick(control<QPushButton>(window.get(), "AdvGlowButton3"), Qt::LeftButton);
        QCOMPARE(prompter.messages().back().caption, QStringLiteral("Data Backup"));
        // The restore is pointed at the file at index 1 of the set.
        chosen = QDir(window->session().paths().backupFolder)
                     .filePath(backup::setFileNames(event.fileRoot, backup::SetKind::Backup).at(1));
        QVERIFY(QFile::exists(chosen));
        prompter.answerMsgDialog(u'Q'); // the results are not saved: quit all the same
        prompter.answerMsgDialog(u'Q');
        QVERIFY(window->close());
    }

    ScriptedPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
    // The answer is queued before the click. allAnswered then shows that the restore consumed it.
    prompter.answerOpenFile(chosen);
    QTest::mouseClick(control<QPushButton>(window.get(), "RestoreBtn"), Qt::LeftButton);
    QVERIFY(prompter.allAnswered());
    QCOMPARE(prompter.notices().back(), QStringLiteral("Backup Restored"));
    QCOMPARE(prompter.fileRequests().back().selectedFilter, 3);
    const core::Event &event = window->session().event();
    QCOMPARE(event.EntList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("O'Neill"));
    QVERIFY(event.EntList.button(core::EntrantColumn::StFin, 1));
    QCOMPARE(control<QComboBox>(window.get(), "ELoc")->currentText(), QStringLiteral("Winter Parks Series"));
    QCOMPARE(control<QPlainTextEdit>(window.get(), "Comment")->toPlainText(), QStringLiteral("Wet\nCold"));
    // After the restore, TimerON is enabled.
    QVERIFY(control<QPushButton>(window.get(), "TimerON")->isEnabled());
}

// A backup of two entrants written over one of one, cut off before its event-details file was
// renamed into place: "Restore Backup" names the files and the window shows nothing of them.
void TestBackupWindow::interruptedBackupRefusedThroughTheButton()
{
    ProgramDir dir;
    QStringList names;
    QString folder;
    {
        ScriptedPrompter prompter;
        const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
        core::Event &event = fixtureEvent(window->session());
        event.details.eventName = QStringLiteral("Winter Parks Series");
        event.fileRoot = QStringLiteral("Rivers20261212");
        folder = window->session().paths().backupFolder;
        names = backup::setFileNames(event.fileRoot, backup::SetKind::Backup);
        QByteArray firstDetails;
        // The set is backed up twice under the same names: first with one entrant, then with two.
        // firstDetails keeps the last-named file from the first pass.
        for (const char *surname : {"O'Neill", "Young"}) {
            const int row = event.EntList.addRow();
            event.EntList.setCell(core::EntrantColumn::Surname, row, QString::fromUtf8(surname));
            core::setEnteredControls(event.EntList, row);
            // The counters follow the loop: 1 after the first row, 2 after the second.
            event.counters.registered = event.counters.enteredRows = row;
            openParticipantPage(*window, TDezi5Frm::FinishedPage);
            QTest::mouseClick(control<QPushButton>(window.get(), "AdvGlowButton3"), Qt::LeftButton);
            if (firstDetails.isEmpty())
                firstDetails = readBytes(QDir(folder).filePath(names.back()));
        }
        // The one-entrant file is written over the two-entrant set, as if the backup had been cut
        // off before that file was renamed into place.
        writeBytes(QDir(folder).filePath(names.back()), firstDetails);
        prompter.answerMsgDialog(u'Q'); // the results are not saved: quit all the same
        prompter.answerMsgDialog(u'Q');
        QVERIFY(window->close());
    }

    ScriptedPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
    // Captured before the restore, so the check at the end shows that the refusal leaves the
    // switch as it was.
    const bool timerSwitch = window->session().screen().timerSwitchEnabled;
    prompter.answerOpenFile(QDir(folder).filePath(names.front()));
    QTest::mouseClick(control<QPushButton>(window.get(), "RestoreBtn"), Qt::LeftButton);
    QVERIFY(prompter.allAnswered());
    QCOMPARE(prompter.messages().size(), 1);
    const ScriptedPrompter::Message &refusal = prompter.messages().front();
    QCOMPARE(refusal.caption, QStringLiteral("Error!"));
    // Fields 1 and 2 of the ';'-separated message name the last file of the set and the file at
    // index 1.
    QCOMPARE(refusal.message.split(u';').mid(1, 2), (QStringList{names.back(), names.at(1)}));
    QVERIFY(prompter.notices().isEmpty());
    // Nothing is taken up: the Entered table stays empty and the event name box stays blank.
    QVERIFY(window->session().event().EntList.isEmpty());
    QCOMPARE(control<QComboBox>(window.get(), "ELoc")->currentText(), QString());
    QCOMPARE(window->session().screen().timerSwitchEnabled, timerSwitch);
}

QTEST_MAIN(TestBackupWindow)
#include "tst_backupwindow.moc"
