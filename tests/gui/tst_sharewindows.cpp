// The windows of a shared event: the Share Event dialog from the Event Details page, the status
// bar's word on the link, the refused commands and the stations in the event history.

#include "FileBytes.h"
#include "FindControl.h"
#include "ModalAnswers.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "engine/command/History.h"
#include "engine/core/RunData.h"
#include "engine/event/Session.h"
#include "engine/share/SettingsFile.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/EventHistoryWindow.h"
#include "gui/app/TDezi5Frm.h"
#include "gui/share/ShareStatusLabel.h"
#include "gui/share/TRefusedFrm.h"
#include "gui/share/TShareDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The events come in this order and the list keeps it, so row 1 is "Club Championships" with
// identity e-1. The last numeric field is not checked by any test in this file.
std::vector<share::SharedEvent> twoEvents()
{
    return {{QStringLiteral("e-2"), QStringLiteral("Winter Parks Series"), QStringLiteral("14/12/2026"),
             QStringLiteral("Registration"), QDateTime(QDate(2026, 12, 14), QTime(8, 5)), 12},
            {QStringLiteral("e-1"), QStringLiteral("Club Championships"), QStringLiteral("07/12/2026"),
             QStringLiteral("Finish"), QDateTime(QDate(2026, 12, 7), QTime(9, 30)), 480}};
}

// A database that holds the given events, noting each database it was asked about.
TShareDlg::EventLister databaseHolding(std::vector<share::SharedEvent> events, QStringList *asked = nullptr)
{
    // The events are captured by copy and asked by pointer, so asked must outlive the lister. This
    // lister never sets the error and always returns a list, so listing through it never fails.
    return [events, asked](const QString &database, QString &) -> std::optional<std::vector<share::SharedEvent>> {
        // asked may be null when a test does not care which databases were queried.
        if (asked)
            asked->append(database);
        return events;
    };
}

// Clearing first makes the text replace what was there. keyClicks sends real key events, so the
// dialog reacts as it would to an operator typing; an empty string only clears the field.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

// One string per top-level row, with the cells joined by '|'; child items are not read.
QStringList rowTexts(const QTreeWidget *tree)
{
    QStringList rows;
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < tree->columnCount(); ++column)
            cells << tree->topLevelItem(row)->text(column);
        rows << cells.join(u'|');
    }
    return rows;
}

QStringList headerTexts(const QTreeWidget *tree)
{
    QStringList headers;
    for (int column = 0; column < tree->columnCount(); ++column)
        headers << tree->headerItem()->text(column);
    return headers;
}

// Appends the raw bytes right after the existing file with no separator, so the section brings its
// own CRLF line endings.
void addShareSection(const ProgramDir &dir, const QByteArray &section)
{
    writeBytes(dir.iniPath(), dir.iniBytes() + section);
}

} // namespace

class TestShareWindows : public QObject
{
    Q_OBJECT

private slots:
    void shareButtonOpensTheDialogOnTheConfiguration();
    void okWaitsForWhatSharingNeeds_data();
    void okWaitsForWhatSharingNeeds();
    void joinListsTheDatabasesEvents();
    void aDatabaseNotReachedIsSaid();
    void aPasswordIsRefusedInTheDialog();
    void aDatabaseOutOfReachIsToldAndNotKept();
    void theStatusBarTellsTheLink();
    void refusedCommandsAreListed();
    void theHistoryNamesStationsOfASharedEvent_data();
    void theHistoryNamesStationsOfASharedEvent();
};

// The dialog opened from ShareBtn must be filled from the [Share] section, with Publish chosen by
// default.
void TestShareWindows::shareButtonOpensTheDialogOnTheConfiguration()
{
    ProgramDir dir;
    addShareSection(dir, "[Share]\r\nDatabase=host=db.club.example dbname=event\r\nStation=Finish\r\n");
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    QVERIFY(window->startedUp());
    // Without this flag, a dialog that never opened would let the test pass silently.
    bool worked = false;
    ModalAnswers::clickAndWork<TShareDlg>(control<QPushButton>(window.get(), "ShareBtn"), [&](TShareDlg *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Share Event"));
        QCOMPARE(control<QLineEdit>(dialog, "ShareDatabase")->text(),
                 QStringLiteral("host=db.club.example dbname=event"));
        QCOMPARE(control<QLineEdit>(dialog, "ShareStation")->text(), QStringLiteral("Finish"));
        QVERIFY(control<QRadioButton>(dialog, "SharePublish")->isChecked());
        QCOMPARE(control<QRadioButton>(dialog, "ShareJoin")->text(), QStringLiteral("Join"));
        QVERIFY(control<QTreeWidget>(dialog, "ShareEvents"));
        QCOMPARE(control<QPushButton>(dialog, "ShareList")->text(), QStringLiteral("List Events"));
        worked = true;
        // Closing the modal dialog is what lets clickAndWork return.
        dialog->reject();
    });
    QVERIFY(worked);
}

// OK is expected to be enabled only when both the database and the station are non-blank and, in
// Join, an event is picked. The "blanks only" row shows that whitespace counts as empty.
void TestShareWindows::okWaitsForWhatSharingNeeds_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("station");
    QTest::addColumn<bool>("join");
    QTest::addColumn<bool>("picked");
    QTest::addColumn<bool>("ok");

    const QString database = QStringLiteral("host=db dbname=event");
    QTest::newRow("nothing named") << QString() << QString() << false << false << false;
    QTest::newRow("no station") << database << QString() << false << false << false;
    QTest::newRow("no database") << QString() << "Finish" << false << false << false;
    QTest::newRow("blanks only") << "  "
                                 << "Finish" << false << false << false;
    QTest::newRow("publish") << database << "Finish" << false << false << true;
    QTest::newRow("join, no event picked") << database << "Finish" << true << false << false;
    QTest::newRow("join, an event picked") << database << "Finish" << true << true << true;
}

void TestShareWindows::okWaitsForWhatSharingNeeds()
{
    QFETCH(QString, database);
    QFETCH(QString, station);
    QFETCH(bool, join);
    QFETCH(bool, picked);
    QFETCH(bool, ok);
    // Empty settings, so both fields start empty and OK starts disabled.
    TShareDlg dialog({}, databaseHolding(twoEvents()));
    auto *okButton = control<QPushButton>(&dialog, "ShareOK");
    QVERIFY(!okButton->isEnabled());
    typeInto(control<QLineEdit>(&dialog, "ShareDatabase"), database);
    typeInto(control<QLineEdit>(&dialog, "ShareStation"), station);
    if (join) {
        control<QRadioButton>(&dialog, "ShareJoin")->click();
        // In Join the tree fills only after List Events, so without this click there is nothing to
        // pick; every row with picked set also has join set.
        control<QPushButton>(&dialog, "ShareList")->click();
    }
    if (picked) {
        auto *events = control<QTreeWidget>(&dialog, "ShareEvents");
        events->setCurrentItem(events->topLevelItem(1));
    }
    QCOMPARE(okButton->isEnabled(), ok);
}

void TestShareWindows::joinListsTheDatabasesEvents()
{
    QStringList asked;
    // The third settings member is left default-constructed.
    TShareDlg dialog({QStringLiteral("host=db dbname=event"), QStringLiteral("Start"), {}},
                     databaseHolding(twoEvents(), &asked));
    auto *list = control<QPushButton>(&dialog, "ShareList");
    auto *events = control<QTreeWidget>(&dialog, "ShareEvents");
    // List Events is disabled while Publish is chosen.
    QVERIFY(!list->isEnabled());
    control<QRadioButton>(&dialog, "ShareJoin")->click();
    list->click();
    // Exactly one query, passing the database text exactly as typed.
    QCOMPARE(asked, QStringList{"host=db dbname=event"});
    QCOMPARE(headerTexts(events), (QStringList{"Event", "Date", "Published by", "Published"}));
    // The Published column shows the QDateTime as dd/MM/yyyy HH:mm.
    QCOMPARE(rowTexts(events), (QStringList{"Winter Parks Series|14/12/2026|Registration|14/12/2026 08:05",
                                            "Club Championships|07/12/2026|Finish|07/12/2026 09:30"}));
    events->setCurrentItem(events->topLevelItem(1));
    control<QPushButton>(&dialog, "ShareOK")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.role(), share::Role::Join);
    QCOMPARE(dialog.eventIdentity(), QStringLiteral("e-1"));
    // The station from the settings the dialog was built with comes back unchanged.
    QCOMPARE(dialog.settings().station, QStringLiteral("Start"));

    // Another database's list is not this one's.
    typeInto(control<QLineEdit>(&dialog, "ShareDatabase"), QStringLiteral("host=other"));
    // Changing the database empties the list and with it the pick, so OK turns off again.
    QCOMPARE(events->topLevelItemCount(), 0);
    QVERIFY(!control<QPushButton>(&dialog, "ShareOK")->isEnabled());
}

void TestShareWindows::aDatabaseNotReachedIsSaid()
{
    // This lister fails: it returns no list and fills the error, which the dialog must show word
    // for word.
    TShareDlg dialog({QStringLiteral("host=nowhere"), QStringLiteral("Finish"), {}},
                     [](const QString &, QString &error) -> std::optional<std::vector<share::SharedEvent>> {
                         error = QStringLiteral("The database could not be reached: no such host");
                         return std::nullopt;
                     });
    // The dialog must be shown, since a child's isVisible() is false while its window is hidden.
    dialog.show();
    control<QRadioButton>(&dialog, "ShareJoin")->click();
    control<QPushButton>(&dialog, "ShareList")->click();
    auto *message = control<QLabel>(&dialog, "ShareMessage");
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), QStringLiteral("The database could not be reached: no such host"));
    QCOMPARE(control<QTreeWidget>(&dialog, "ShareEvents")->topLevelItemCount(), 0);
}

void TestShareWindows::aPasswordIsRefusedInTheDialog()
{
    // A connection URI with a password in it must keep the dialog open with a message pointing to
    // ~/.pgpass; the same URI without the password is accepted.
    TShareDlg dialog({QStringLiteral("postgresql://timer:secret@db/event"), QStringLiteral("Finish"), {}},
                     databaseHolding({}));
    dialog.show();
    control<QPushButton>(&dialog, "ShareOK")->click();
    QVERIFY(dialog.isVisible());
    // The result is still the default Rejected, because the dialog never closed.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    auto *message = control<QLabel>(&dialog, "ShareMessage");
    QVERIFY(message->isVisible());
    QVERIFY(message->text().contains(QLatin1String("~/.pgpass")));

    typeInto(control<QLineEdit>(&dialog, "ShareDatabase"), QStringLiteral("postgresql://timer@db/event"));
    control<QPushButton>(&dialog, "ShareOK")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// A database that cannot be reached shares nothing: the operator is told why, and the
// configuration is left as it was, so that the next start does not try to join it.
void TestShareWindows::aDatabaseOutOfReachIsToldAndNotKept()
{
    ProgramDir dir;
    // Snapshot of the configuration before sharing, compared byte for byte at the end.
    const QByteArray configuration = dir.iniBytes();
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    QVERIFY(window->startedUp());
    QStringList asked;
    // The listing goes through this lister and succeeds; the test expects the failure only after
    // OK, when the unreachable database is used for real.
    window->setEventLister(databaseHolding(twoEvents(), &asked));
    // Names a path inside the test directory where no server runs, with port 1, and
    // connect_timeout=2 keeps the attempt to a few seconds.
    const QString unreachable = QStringLiteral("host=") + dir.filePath(QStringLiteral("no-server")) +
                                QStringLiteral(" port=1 dbname=event connect_timeout=2");
    QStringList captions;
    ModalAnswers::clickAndWork<TShareDlg>(
        control<QPushButton>(window.get(), "ShareBtn"), [&unreachable, &captions](TShareDlg *dialog) {
            typeInto(control<QLineEdit>(dialog, "ShareDatabase"), unreachable);
            typeInto(control<QLineEdit>(dialog, "ShareStation"), QStringLiteral("Registration"));
            control<QRadioButton>(dialog, "ShareJoin")->click();
            control<QPushButton>(dialog, "ShareList")->click();
            auto *events = control<QTreeWidget>(dialog, "ShareEvents");
            events->setCurrentItem(events->topLevelItem(0));
            // Armed before the click, because the message box it answers is modal and would
            // otherwise block. It records each box's caption.
            ModalAnswers::pressButtons({QStringLiteral("OK")}, &captions);
            control<QPushButton>(dialog, "ShareOK")->click();
        });
    // The database was listed once, with the text exactly as typed.
    QCOMPARE(asked, QStringList{unreachable});
    QCOMPARE(captions, QStringList{QStringLiteral("Share Event")});
    // No place in the session means nothing was joined.
    QVERIFY(!window->session().place());
    QCOMPARE(dir.iniBytes(), configuration);
}

// The status label is hidden when not sharing; with a live link it reads "Shared: " followed by
// the stations joined with " + ".
void TestShareWindows::theStatusBarTellsTheLink()
{
    ProgramDir dir;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    // The window must be shown so that isVisible() on the label means something.
    window->show();
    auto *status = control<QLabel>(window.get(), "ShareStatus");
    QCOMPARE(status, window->shareStatus());
    QVERIFY(!status->isVisible());
    share::LinkState state;
    state.sharing = true;
    state.up = true;
    state.stations = QStringList{QStringLiteral("Finish"), QStringLiteral("Registration")};
    window->shareStatus()->showLink(state);
    QVERIFY(status->isVisible());
    QCOMPARE(status->text(), QStringLiteral("Shared: Finish + Registration"));
    // A default-constructed LinkState hides the label again.
    window->shareStatus()->showLink(share::LinkState());
    QVERIFY(!status->isVisible());
}

// The Refused button and the refused window only appear once refusals are shown.
void TestShareWindows::refusedCommandsAreListed()
{
    ProgramDir dir;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path());
    window->show();
    QVERIFY(!control<QToolButton>(window.get(), "RefusedActionButton")->isVisible());
    QVERIFY(!window->findChild<TRefusedFrm *>());
    // Each refusal carries the station, the command, the participants, the reason and the time it
    // was made.
    const std::vector<share::Refusal> refusals{
        {QStringLiteral("Registration"), QStringLiteral("Delete Entrant"), QStringLiteral("Smith, John"),
         QStringLiteral("He finished at Finish meanwhile"), QDateTime(QDate(2026, 12, 14), QTime(10, 4, 31))},
        {QStringLiteral("Finish"), QStringLiteral("FINISH"), QStringLiteral("Dunn, Amy"),
         QStringLiteral("She was deleted at Registration"), QDateTime(QDate(2026, 12, 14), QTime(10, 5, 2))}};
    window->showRefusals(refusals);
    auto *refused = window->findChild<TRefusedFrm *>();
    QVERIFY(refused);
    QVERIFY(refused->isVisible());
    QCOMPARE(refused->windowTitle(), QStringLiteral("Refused Commands"));
    auto *table = control<QTreeWidget>(refused, "RefusedTable");
    QCOMPARE(headerTexts(table), (QStringList{"Made", "Station", "Command", "Participants", "Why"}));
    // The Made column shows only the time of day, as HH:mm:ss.
    QCOMPARE(rowTexts(table),
             (QStringList{"10:04:31|Registration|Delete Entrant|Smith, John|He finished at Finish meanwhile",
                          "10:05:02|Finish|FINISH|Dunn, Amy|She was deleted at Registration"}));

    // Closed, it opens again from the status bar, as it was.
    refused->close();
    // The same refused pointer is used after reopening, so the test expects close to hide the
    // window, not destroy it.
    auto *again = control<QToolButton>(window.get(), "RefusedActionButton");
    QVERIFY(again->isVisible());
    again->click();
    QVERIFY(refused->isVisible());
    QCOMPARE(table->topLevelItemCount(), 2);
}

// For an event with one station, the last history column is "Undone" with empty cells. For a
// shared event, a Station column comes last, naming each record's station.
void TestShareWindows::theHistoryNamesStationsOfASharedEvent_data()
{
    QTest::addColumn<QStringList>("stations");
    QTest::addColumn<QStringList>("lastColumn");

    QTest::newRow("an event of one station")
        << QStringList{QString(), QString()} << QStringList{"Undone", QString(), QString()};
    QTest::newRow("a shared event") << QStringList{"Finish", "Registration"}
                                    << QStringList{"Station", "Finish", "Registration"};
}

// Every record is identical apart from its station, so only the last column can differ between the
// rows.
void TestShareWindows::theHistoryNamesStationsOfASharedEvent()
{
    QFETCH(QStringList, stations);
    QFETCH(QStringList, lastColumn);
    core::RunData run;
    command::History history(run);
    std::vector<command::Record> records;
    for (const QString &station : stations) {
        command::Record record;
        record.name = QStringLiteral("FINISH");
        record.participants = QStringLiteral("Smith, John");
        record.timeOfDay = QDateTime(QDate(2026, 12, 14), QTime(10, 4, 31));
        record.station = station;
        records.push_back(record);
    }
    // takeRecords must accept the list before the window can show it.
    QVERIFY(history.takeRecords(records));
    ScriptedPrompter prompter;
    EventHistoryWindow window(history, run.event, prompter, nullptr);
    // refresh fills the table model from the history.
    window.refresh();
    const QAbstractItemModel *model = window.findChild<QTableView *>()->model();
    const int last = model->columnCount() - 1;
    // The header comes first and then each row's last cell, so one comparison covers both.
    QStringList shown{model->headerData(last, Qt::Horizontal).toString()};
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, last).data().toString();
    QCOMPARE(shown, lastColumn);
}

QTEST_MAIN(TestShareWindows)
#include "tst_sharewindows.moc"
