/*
 * Tests the results window TResv5Frm by driving it the way Produce Results does. FinishedEvent
 * builds an event with two courses and five confirmed finishers in its own program folder.
 * produceThroughWindow hands it to results::produceResults, whose callback shows the window and
 * returns its saved flags, which are then applied to the event. The window is modal, so each test
 * registers a ModalAnswers::whenShown handler first; that handler makes the checks while the
 * window is up and closes it, with a qScopeGuard so that a failed check still ends the modal loop.
 * Expected outputs come from the same engine calls the window uses (rankResults, htmlResultsPage,
 * BuildEventorXml, siResultRows). Counting the calls to state().now counts the builds.
 */
#include "FileBytes.h"
#include "FindControl.h"
#include "ModalAnswers.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/RunPaths.h"
#include "engine/results/EventorXml.h"
#include "engine/results/HtmlResults.h"
#include "engine/results/ResultCommands.h"
#include "engine/results/SiResults.h"
#include "gui/results/ReportMemo.h"
#include "gui/results/TResv5Frm.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>

#include <memory>

namespace {

// The page SAVE HTML writes: the results table as it stands, ranked on a copy.
QString htmlPageOf(results::ResultsHandOver handOver)
{
    return results::htmlResultsPage(results::rankResults(handOver));
}

// The XML document a build makes of the results table as it stands, at the window's clock.
QString eventorXmlOf(const results::ResultsState &state)
{
    // Copied out of the const state, so rankResults and xmlContext get a hand-over they may work
    // on.
    results::ResultsHandOver handOver = state.handOver;
    const results::RankedResults ranked = results::rankResults(handOver);
    // The call to state.now() goes through the window's clock, so a test that counts builds in now
    // would count this call too. The lines are joined with '\n', as the XML page's plain text is,
    // so the result compares directly with that text.
    return results::BuildEventorXml(ranked, results::xmlContext(handOver, state.now(), state.zone)).join(u'\n');
}

// The SI grid's cells, row by row, with the header row.
QList<QStringList> cellsOf(const core::Grid &grid)
{
    QList<QStringList> rows;
    // Cells are read as cell(column, row), column first, which is core::Grid's argument order.
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.columnCount(); ++column)
            cells << grid.cell(column, row);
        rows << cells;
    }
    return rows;
}

// A fixed offset of 11 * 3600 = 39600 seconds, so the opening time and the window's clock give the
// same XML times on any machine's zone.
const QTimeZone plusEleven(11 * 3600);

// An event with two courses and five confirmed finishers, at the moment of Produce Results.
struct FinishedEvent
{
    // Each FinishedEvent has its own ProgramDir, so no two tests share result files.
    ProgramDir dir;
    core::Event event;
    core::RunPaths paths;

    FinishedEvent()
    {
        paths.programFolder = dir.path();
        // The folder is made before dataFolder points into it, because the save answers and the
        // suggested names lie in it. The "cannot be written" row relies on its subfolder not being
        // made.
        QDir(dir.path()).mkdir(QStringLiteral("Result Files"));
        event.dataFolder = QDir(dir.path()).filePath(QStringLiteral("Result Files"));
        // The prefix of the suggested save names, such as Rivers20142811TEXTRESULTS.TXT and
        // Rivers20142811RESULTS.HTML.
        event.fileRoot = QStringLiteral("Rivers20142811");
        event.details.eventName = QStringLiteral("Autumn MidWeek Series");
        event.details.map = QStringLiteral("Riverside Park");
        event.details.date = QDate(2014, 11, 28);
        event.details.organiser = QStringLiteral("Alison Thwaite");
        event.details.setter = QStringLiteral("Rob Kerr");
        event.details.club = QStringLiteral("Brackenholt Orienteers");
        // 17:45 at +11, a quarter of an hour before the first start at 18:00.
        event.openedAt = QDateTime(event.details.date, QTime(17, 45), plusEleven);
        event.counters.courses = 2;
        // Row 0 is left as it is; the two courses fill rows 1 and 2, which is why k counts from 1.
        event.courseTable.setRowCount(3);
        const QStringList courses[] = {{"Long", "5.5", "18", "120"}, {"Short", "3.3", "10", ""}};
        for (int k = 1; k <= 2; ++k)
            for (int c = 0; c < 4; ++c)
                event.courseTable.setCell(core::CourseColumn::Name + c, k, courses[k - 1][c]);

        // Columns are surname, first name, start, finish, time, course and club. On Long, Jones
        // (30:10) is first and Smith and O'Neil tie at 31:05. Brown's "9999" shows as dnf.
        // O'Neil's apostrophe and Zoë's ë test the XML escaping and the Latin-1 file.
        const QStringList finishers[] = {
            {"Smith", "John", "18:00:00", "18:31:05", "31:05", "Long", "TT"},
            {"Jones", "Ann", "18:01:00", "18:31:10", "30:10", "Long", "BOK"},
            {"Brown", "Lee", "18:02:00", "18:40:00", "9999", "Long", "NON"},
            {"O'Neil", "Zoë", "18:03:00", "18:34:05", "31:05", "Long", "XXTT"},
            {"Ng", "Al", "18:10:00", "18:30:00", "20:00", "Short", "MULL"},
        };
        for (const QStringList &f : finishers) {
            // addRow gives the index of the new row, which every setCell below writes into.
            const int row = event.FinList.addRow();
            event.FinList.setCell(core::EntrantColumn::Surname, row, f[0]);
            event.FinList.setCell(core::EntrantColumn::FirstName, row, f[1]);
            event.FinList.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Confirmed);
            event.FinList.setCell(core::EntrantColumn::Start, row, f[2]);
            event.FinList.setCell(core::EntrantColumn::Finish, row, f[3]);
            event.FinList.setCell(core::EntrantColumn::Time, row, f[4]);
            event.FinList.setCell(core::EntrantColumn::Course, row, f[5]);
            event.FinList.setCell(core::EntrantColumn::Club, row, f[6]);
        }
    }

    // Used both as the answer to a save dialog and to build the name the dialog is expected to
    // suggest.
    QString resultFile(const QString &name) const { return QDir(event.dataFolder).filePath(name); }
};

void click(QWidget *window, const char *buttonName)
{
    // QVERIFY returns from click only: the failure is recorded, but the caller goes on.
    QPushButton *button = control<QPushButton>(window, buttonName);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The bytes a save is expected to write: every line, the last one included, ends in CRLF. For
// example, "a\nb" gives "a\r\nb\r\n", and an empty text gives "\r\n" alone. With latin1 set, each
// line goes through latin1WithReferences, as the XML file does.
QByteArray crlfLines(const QString &text, bool latin1)
{
    QByteArray bytes;
    for (const QString &line : text.split(u'\n')) {
        bytes += latin1 ? results::latin1WithReferences(line) : line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

// Answers the next plain message box with OK, noting its text.
void answerNotice(QStringList *texts)
{
    // The handler is set up before the click that opens the box; clicking Ok closes it and gives
    // control back to the window.
    ModalAnswers::whenShown([texts](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        texts->append(box->text());
        box->button(QMessageBox::Ok)->click();
    });
}

// Lets the platform deliver what follows a dialog's closing (activation and focus changes).
void settle()
{
    // Ten rounds of event processing, each with a 20 ms wait, about 200 ms in all.
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

// Produce Results as the main window does it: the results window shown, then the results it
// saved marked so in the event.
bool produceThroughWindow(FinishedEvent &e, core::Prompter &prompter, TResv5Frm &window)
{
    // The callback blocks in showResults until the window closes, so the whenShown handler has to
    // be registered before this call. savedFlags is read after the window closes.
    const std::optional<core::Command> saved =
        results::produceResults(e.event, e.paths, prompter, [&window](const results::ResultsHandOver &handOver) {
            window.showResults(handOver);
            return window.savedFlags();
        });
    // False when produceResults gives no command, or when applying it to the event is refused.
    return saved && results::applyResultsSaved(e.event, *saved).applied();
}

} // namespace

class TestResultsWindow : public QObject
{
    Q_OBJECT

private slots:
    void produceResultsWalkSaveAndClose();
    void saveHtmlPage_data();
    void saveHtmlPage();
    void ownDialogsDoNotRebuild();
    void comingBackToTheWindow_data();
    void comingBackToTheWindow();
    void siRowsMadeWhenTheirPageIsShown();
    void longTextShownAsGiven_data();
    void longTextShownAsGiven();
};

void TestResultsWindow::produceResultsWalkSaveAndClose()
{
    FinishedEvent e;
    ScriptedPrompter prompter;
    // With no parent and a ScriptedPrompter, every save dialog, message and notice of the window
    // goes through the script.
    TResv5Frm window(nullptr, &prompter);
    window.state().zone = plusEleven;
    // A fixed zone and clock, so the XML the window builds equals eventorXmlOf at the same moment.
    window.state().now = [] { return QDateTime(QDate(2014, 11, 28), QTime(21, 30), plusEleven); };
    QCOMPARE(window.objectName(), QStringLiteral("TResv5Frm"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Event Results"));

    auto *pages = control<QTabWidget>(&window, "ResultPages");
    auto *table = control<GridView>(&window, "StList");
    auto *printout = control<QPlainTextEdit>(&window, "Printout");
    auto *si = control<GridView>(&window, "SIOut");
    auto *xml = control<QPlainTextEdit>(&window, "XMLrep");
    // The testers check each model's signals and indexes for consistency on every change made
    // during the walk.
    QAbstractItemModelTester tableTester(table->gridModel());
    QAbstractItemModelTester siTester(si->gridModel());
    QCOMPARE(pages->count(), 4);
    QCOMPARE(pages->tabText(0), QStringLiteral("Results Table"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Text Format Results"));
    QCOMPARE(pages->tabText(2), QStringLiteral("SI format results"));
    QCOMPARE(pages->tabText(3), QStringLiteral("Eventor Result Report"));
    QCOMPARE(printout->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(printout->lineWrapMode(), QPlainTextEdit::NoWrap);

    // Set only at the end of the handler, so a check that fails earlier leaves it false and the
    // test fails after the window closes.
    bool walked = false;
    ModalAnswers::whenShown([&](QWidget *shown) {
        // A failure below ends the walk; the window must close all the same.
        const auto closeAtEnd = qScopeGuard([&] {
            if (window.isVisible())
                window.reject();
        });
        QCOMPARE(shown, &window);
        // Opening builds the outputs once; the XML page is in front the first time.
        QTRY_COMPARE(prompter.notices(), QStringList{results::XmlFinishedNotice});
        QCOMPARE(pages->currentIndex(), int(TResv5Frm::XmlPage));
        QCOMPARE(xml->toPlainText(), eventorXmlOf(window.state()));
        QVERIFY(xml->toPlainText().contains(QLatin1String("<Family>O&apos;Neil</Family>")));

        // Results Table: grouped by course, the heading reading across its row.
        pages->setCurrentIndex(TResv5Frm::ResultsTablePage);
        QVERIFY(table->isVisible());
        // Seven rows: the Long heading, four Long finishers, the Short heading and Ng.
        QCOMPARE(table->gridModel()->rowCount(), 7);
        QCOMPARE(table->gridModel()->columnCount(), 11);
        QCOMPARE(table->gridModel()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Time"));
        QCOMPARE(table->gridModel()->index(0, 1).data().toString(), QStringLiteral("LongCount:  4"));
        // The heading starts at column 1 and spans the remaining 10 of the 11 columns.
        QCOMPARE(table->columnSpan(0, 1), 10);
        QCOMPARE(table->gridModel()->index(1, 1).data().toString(), QStringLiteral("Jones"));
        QCOMPARE(table->gridModel()->index(1, 0).data().toString(), QStringLiteral("  1"));
        QCOMPARE(table->gridModel()->index(4, 3).data().toString(), QStringLiteral("dnf"));
        QCOMPARE(table->gridModel()->index(4, 7).data().toString(), QStringLiteral("- -"));

        // Text Format Results: header, course lines, participant lines.
        pages->setCurrentIndex(TResv5Frm::TextPage);
        QVERIFY(printout->isVisible());
        const QStringList report = printout->toPlainText().split(u'\n');
        QCOMPARE(report.first(), QStringLiteral("Event Title:   Autumn MidWeek Series"));
        QVERIFY(report.contains(QStringLiteral("Long,5.5km,18 controls, 120 climb")));
        // Smith's place, his name padded to 16 characters, the club right-aligned in 4, and 31:05
        // written as 31.05.
        QVERIFY(report.contains(QStringLiteral("2\tJohn Smith      \t  TT\t31.05")));
        QVERIFY(report.contains(QStringLiteral("\tLee Brown       \t - -\tdnf")));

        // SI format results: one row per participant line.
        pages->setCurrentIndex(TResv5Frm::SiPage);
        QVERIFY(si->isVisible());
        QCOMPARE(si->gridModel()->rowCount(), 5);
        QCOMPARE(si->gridModel()->headerData(43, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Pl"));
        QCOMPARE(si->gridModel()->index(4, results::SiColumn::Short).data().toString(), QStringLiteral("Short"));

        // Saving the three files through the save dialogs.
        pages->setCurrentIndex(TResv5Frm::TextPage);
        // Each save queues two answers: the path for the dialog, then 'O' for the File Operation
        // message that follows.
        prompter.answerSaveFile(e.resultFile(QStringLiteral("report.txt")));
        prompter.answerMsgDialog(u'O');
        click(&window, "SaveBtn");
        // Filter 0 is the text filter here; the HTML save expects filter 3.
        QCOMPARE(prompter.fileRequests().constLast().selectedFilter, 0);
        QCOMPARE(QDir::fromNativeSeparators(prompter.fileRequests().constLast().fileName),
                 e.resultFile(QStringLiteral("Rivers20142811TEXTRESULTS.TXT")));
        // The file is the page's text, UTF-8, with CRLF line ends.
        QCOMPARE(readBytes(e.resultFile(QStringLiteral("report.txt"))), crlfLines(printout->toPlainText(), false));
        QCOMPARE(prompter.messages().constLast().caption, QStringLiteral("File Operation"));
        QVERIFY(window.savedFlags().text);

        pages->setCurrentIndex(TResv5Frm::SiPage);
        // Edited before the save, to show that the file takes the grid as edited and not a fresh
        // build.
        si->gridModel()->setData(si->gridModel()->index(0, results::SiColumn::Chip), QStringLiteral("2045871"),
                                 Qt::EditRole);
        prompter.answerSaveFile(e.resultFile(QStringLiteral("results.csv")));
        prompter.answerMsgDialog(u'O');
        click(&window, "SveSIBtn");
        const QByteArray csv = readBytes(e.resultFile(QStringLiteral("results.csv")));
        // A UTF-8 byte-order mark, then the header. Six CRLFs are the header line and the five
        // participant lines.
        QVERIFY(csv.startsWith("\xEF\xBB\xBFStno,Chip,Database Id,"));
        QCOMPARE(csv.count("\r\n"), 6);
        // Empty fields are written as "" while the chip number is unquoted.
        QVERIFY(csv.contains("\"\",2045871,\"\",Jones,Ann,"));
        QVERIFY(window.savedFlags().si);

        pages->setCurrentIndex(TResv5Frm::XmlPage);
        // Spaces are added to the page. After the save they are gone, and the file equals the page
        // as it then reads, in Latin-1 with references.
        xml->setPlainText(xml->toPlainText().replace(QLatin1String("<Event>"), QLatin1String("<Event>   ")));
        prompter.answerSaveFile(e.resultFile(QStringLiteral("results.xml")));
        prompter.answerMsgDialog(u'O');
        click(&window, "SxmlBtn");
        QVERIFY(!xml->toPlainText().contains(QLatin1String("<Event> ")));
        QCOMPARE(readBytes(e.resultFile(QStringLiteral("results.xml"))), crlfLines(xml->toPlainText(), true));
        // Zoë's ë is written as its single Latin-1 byte.
        QVERIFY(readBytes(e.resultFile(QStringLiteral("results.xml"))).contains("<Given>Zo\xEB</Given>"));

        // Font size, print, clipboard.
        pages->setCurrentIndex(TResv5Frm::TextPage);
        auto *fontSize = control<QSlider>(&window, "FontVal");
        QCOMPARE(fontSize->minimum(), 8);
        QCOMPARE(fontSize->maximum(), 16);
        QCOMPARE(fontSize->value(), 10);
        // Moving the slider changes the printout's point size at once.
        fontSize->setValue(14);
        QCOMPARE(printout->font().pointSize(), 14);
        // The print dialog is accepted; the request records the text, font family and size the
        // window sent.
        prompter.answerPrint(true);
        click(&window, "PrntBtn");
        QCOMPARE(prompter.printRequests().constLast().text, printout->toPlainText());
        QCOMPARE(prompter.printRequests().constLast().fontFamily, QStringLiteral("Courier New"));
        QCOMPARE(prompter.printRequests().constLast().pointSize, 14);
        click(&window, "ClipBtn");
        QCOMPARE(prompter.clipboardText(), printout->toPlainText());
        QCOMPARE(prompter.notices().constLast(), QStringLiteral("Output text has been saved to Clipboard"));

        // Find Text: an empty box, then the find dialog over the XML.
        pages->setCurrentIndex(TResv5Frm::XmlPage);
        // With FindTarget empty, the button gives only the notice and opens no dialog.
        click(&window, "FndBtn");
        QCOMPARE(prompter.notices().constLast(), QStringLiteral("Nothing to Find"));
        control<QLineEdit>(&window, "FindTarget")->setText(QStringLiteral("Ng"));
        xml->moveCursor(QTextCursor::Start);
        QString found;
        // The find dialog is modal too, so it gets its own handler, registered before the click
        // that opens it.
        ModalAnswers::whenShown([&](QWidget *find) {
            const auto closeAtEnd =
                qScopeGuard([find] { QMetaObject::invokeMethod(find, "reject", Qt::QueuedConnection); });
            QCOMPARE(find->objectName(), QStringLiteral("FindDialog"));
            control<QCheckBox>(find, "MatchCase")->setChecked(true);
            QCOMPARE(control<QLineEdit>(find, "FindText")->text(), QStringLiteral("Ng"));
            // Match case, from the start of the XML, the first find selects "Ng". The second
            // search, for "Nowhere", gives the not-found notice.
            click(find, "FindNextBtn");
            found = xml->textCursor().selectedText();
            control<QLineEdit>(find, "FindText")->setText(QStringLiteral("Nowhere"));
            click(find, "FindNextBtn");
        });
        click(&window, "FndBtn");
        QCOMPARE(found, QStringLiteral("Ng"));
        QCOMPARE(prompter.notices().constLast(), results::FindNotFoundNotice);
        // Closing the dialog hands activation back to the window; once that has arrived, the count
        // of XML notices shows no rebuild happened.
        settle();
        QCOMPARE(prompter.notices().count(results::XmlFinishedNotice), 1);

        // An edit of the results table reaches the outputs when another page is chosen, without
        // a second word that the XML is finished.
        pages->setCurrentIndex(TResv5Frm::ResultsTablePage);
        // Column 3 is Time. Writing "mp" takes row 2 out of the ranking.
        QVERIFY(table->gridModel()->setData(table->gridModel()->index(2, 3), QStringLiteral("mp"), Qt::EditRole));
        pages->setCurrentIndex(TResv5Frm::SiPage);
        QCOMPARE(prompter.notices().count(results::XmlFinishedNotice), 1);
        // The SI line for that participant now carries "3", where a fresh build gives "0" (checked
        // after reopening).
        QCOMPARE(si->gridModel()->index(1, results::SiColumn::Classifier).data().toString(), QStringLiteral("3"));
        QCOMPARE(table->gridModel()->index(2, 0).data().toString(), QString());
        // The count moves on past the missing punch.
        QCOMPARE(table->gridModel()->index(3, 0).data().toString(), QStringLiteral("  3"));

        walked = true;
        // Closing the window returns from showResults, so produceThroughWindow can go on.
        click(&window, "ExitBtn");
    });
    QVERIFY(produceThroughWindow(e, prompter, window));
    QVERIFY(walked);
    QVERIFY(e.event.textResultsSaved);
    QVERIFY(e.event.csvResultsSaved);
    // produceResults, given paths.programFolder, leaves x.txt in the program folder.
    QVERIFY(QFile::exists(e.dir.filePath(QStringLiteral("x.txt"))));
    QVERIFY(prompter.allAnswered());
    // Closed, the window holds none of the results: no table rows (the results table keeps its
    // blank row), outputs or page texts.
    QCOMPARE(table->gridModel()->rowCount(), 1);
    QCOMPARE(si->gridModel()->rowCount(), 0);
    QVERIFY(window.state().report.isEmpty());
    QVERIFY(window.state().xml.isEmpty());
    QVERIFY(printout->document()->isEmpty());
    QVERIFY(control<QPlainTextEdit>(&window, "XMLrep")->document()->isEmpty());

    // The next Produce Results starts again from the Finished table, on the page last left in
    // front; the flags stay set.
    e.event.textResultsSaved = e.event.csvResultsSaved = false;
    bool reopened = false;
    ModalAnswers::whenShown([&](QWidget *) {
        // Closed with close() this time, not through ExitBtn.
        const auto closeAtEnd = qScopeGuard([&] { window.close(); });
        QTRY_COMPARE(prompter.notices().count(results::XmlFinishedNotice), 2); // once for each Produce Results
        QCOMPARE(pages->currentIndex(), int(TResv5Frm::SiPage));
        // Both the "mp" edit and the typed chip are gone, because the outputs are built again from
        // the Finished table.
        QCOMPARE(si->gridModel()->index(1, results::SiColumn::Classifier).data().toString(), QStringLiteral("0"));
        QCOMPARE(si->gridModel()->index(0, results::SiColumn::Chip).data().toString(), QString());
        reopened = true;
    });
    QVERIFY(produceThroughWindow(e, prompter, window));
    QVERIFY(reopened);
    QVERIFY(e.event.textResultsSaved);
    QVERIFY(e.event.csvResultsSaved);
}

void TestResultsWindow::saveHtmlPage_data()
{
    // A real file name is placed in the event's Result Files folder.
    QTest::addColumn<QString>("answer"); // in "Result Files"; empty cancels the save dialog
    QTest::addColumn<QString>("message");

    QTest::newRow("saved") << "web page.html"
                           << "File Operation|I|Results HTML Page has been saved as;%1|OK Show_Folder View_Page";
    QTest::newRow("cancelled") << ""
                               << "";
    // The subfolder is never made, so the write fails.
    QTest::newRow("cannot be written") << "missing folder/web page.html"
                                       << "Error!|!|Unable to write to %1;";
}

void TestResultsWindow::saveHtmlPage()
{
    QFETCH(QString, answer);
    QFETCH(QString, message);
    FinishedEvent e;
    ScriptedPrompter prompter;
    TResv5Frm window(nullptr, &prompter);
    // An empty answer stays a null string, which cancels the save dialog.
    const QString path = answer.isEmpty() ? QString() : e.resultFile(answer);
    bool saved = false;
    ModalAnswers::whenShown([&](QWidget *) {
        const auto closeAtEnd = qScopeGuard([&] {
            if (window.isVisible())
                window.reject();
        });
        QTRY_COMPARE(prompter.notices(), QStringList{results::XmlFinishedNotice});
        auto *pages = control<QTabWidget>(&window, "ResultPages");
        pages->setCurrentIndex(TResv5Frm::TextPage);
        // The new button sits among the text page's own, which stay as they were.
        const QStringList captions{"SAVE", "SAVE HTML", "Print", "Copy to\nClipboard"};
        const char *names[] = {"SaveBtn", "SaveHtmlBtn", "PrntBtn", "ClipBtn"};
        for (int i = 0; i < 4; ++i) {
            auto *button = control<QPushButton>(pages->widget(TResv5Frm::TextPage), names[i]);
            QVERIFY2(button && button->isVisible(), names[i]);
            QCOMPARE(button->text(), captions[i]);
        }

        prompter.answerSaveFile(path);
        // Only the success message is answered from the script; the other rows expect either no
        // message or the error.
        if (message.startsWith(QLatin1String("File")))
            prompter.answerMsgDialog(u'O');
        click(&window, "SaveHtmlBtn");
        QCOMPARE(prompter.fileRequests().size(), 1);
        // Filter 3 is the HTML one, and the suggested name is the file root followed by
        // RESULTS.HTML.
        QCOMPARE(prompter.fileRequests()[0].selectedFilter, 3);
        QCOMPARE(QDir::fromNativeSeparators(prompter.fileRequests()[0].fileName),
                 e.resultFile(QStringLiteral("Rivers20142811RESULTS.HTML")));
        // Expected bytes are the UTF-8 page built from the same hand-over. When nothing should
        // have been written, an empty array is expected.
        const QByteArray expected =
            message.startsWith(QLatin1String("File")) ? htmlPageOf(window.state().handOver).toUtf8() : QByteArray();
        QCOMPARE(readBytes(path), expected);
        const QStringList shown = prompter.messageTexts();
        QCOMPARE(shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(shown[0].startsWith(message.arg(QDir::toNativeSeparators(path))), qPrintable(shown[0]));
        saved = true;
        click(&window, "ExitBtn");
    });
    QVERIFY(produceThroughWindow(e, prompter, window));
    QVERIFY(saved);
    QVERIFY(prompter.allAnswered());
    // The page is no text report: the flags Quit reads stay as they were.
    QVERIFY(!e.event.textResultsSaved);
    QVERIFY(!e.event.csvResultsSaved);
}

void TestResultsWindow::ownDialogsDoNotRebuild()
{
    // The window's own message boxes, real ones here, give the window back without a new build.
    FinishedEvent e;
    // With no prompter, the window shows real QMessageBoxes, which answerNotice answers.
    TResv5Frm window;
    int builds = 0;
    // Each call of now counts as one build of the outputs.
    window.state().now = [&builds] {
        ++builds;
        return QDateTime(QDate(2014, 11, 28), QTime(21, 30), plusEleven);
    };
    bool done = false;
    ModalAnswers::whenShown([&](QWidget *shown) {
        const auto closeAtEnd = qScopeGuard([&] {
            if (window.isVisible())
                window.reject();
        });
        QCOMPARE(shown, &window);
        QStringList notices;
        answerNotice(&notices);
        QTRY_COMPARE(notices, QStringList{results::XmlFinishedNotice});
        QCOMPARE(builds, 1);
        // The window has to be the active modal widget again before settle, so that the check
        // covers what follows the box's closing.
        QTRY_COMPARE(QApplication::activeModalWidget(), &window);
        settle();
        QCOMPARE(builds, 1);

        answerNotice(&notices);
        click(&window, "FndBtn");
        QCOMPARE(notices.constLast(), QStringLiteral("Nothing to Find"));
        settle();
        QCOMPARE(builds, 1);
        done = true;
        click(&window, "ExitBtn");
    });
    // produceResults gets its own script; the window keeps its real boxes.
    ScriptedPrompter main;
    QVERIFY(produceThroughWindow(e, main, window));
    QVERIFY(done);
    QVERIFY(!e.event.textResultsSaved);
    QVERIFY(!e.event.csvResultsSaved);
}

void TestResultsWindow::comingBackToTheWindow_data()
{
    QTest::addColumn<bool>("fromOwnWindow");
    QTest::addColumn<bool>("rebuilt");
    // Another window of the program in front, then the results window again: a new build, made
    // without a word (the XML was announced once, at the opening).
    QTest::newRow("from a window of the program") << true << true;
    // The operator pastes the report into an e-mail in another program and comes back: what
    // was typed into the report is still there.
    QTest::newRow("from another program") << false << false;
}

void TestResultsWindow::comingBackToTheWindow()
{
    QFETCH(bool, fromOwnWindow);
    QFETCH(bool, rebuilt);
    FinishedEvent e;
    ScriptedPrompter prompter;
    TResv5Frm window(nullptr, &prompter);
    int builds = 0;
    // Each call of now counts as one build.
    window.state().now = [&builds] {
        ++builds;
        return QDateTime(QDate(2014, 11, 28), QTime(21, 30), plusEleven);
    };
    bool done = false;
    ModalAnswers::whenShown([&](QWidget *) {
        const auto closeAtEnd = qScopeGuard([&] { window.close(); });
        // The single notice is the XML notice of the opening build.
        QTRY_COMPARE(prompter.notices().size(), 1);
        QCOMPARE(builds, 1);
        QTRY_VERIFY(window.isActiveWindow());
        auto *report = control<QPlainTextEdit>(&window, "Printout");
        report->appendPlainText(QStringLiteral("Thanks to all helpers"));

        // A Tool window owned by the results window, standing in for another window of the
        // program.
        QWidget other(&window, Qt::Tool);
        if (fromOwnWindow) {
            other.show();
            other.activateWindow();
            QTRY_VERIFY(other.isActiveWindow());
            // Coming back from one of the program's own windows rebuilds the outputs, which drops
            // the line typed into the report.
            window.activateWindow();
        } else {
            // As the platform reports another program in front: no window of ours is active.
            QApplication::setActiveWindow(nullptr);
            QTRY_VERIFY(!window.isActiveWindow());
            // Coming back from another program does not rebuild, so the typed line stays.
            QApplication::setActiveWindow(&window);
        }
        QTRY_VERIFY(window.isActiveWindow());
        if (rebuilt)
            QTRY_COMPARE(builds, 2);
        settle();
        QCOMPARE(builds, rebuilt ? 2 : 1);
        // Whether or not a rebuild happens, the XML notice is given only once, at the opening.
        QCOMPARE(prompter.notices(), QStringList{results::XmlFinishedNotice});
        QCOMPARE(report->toPlainText().endsWith(QStringLiteral("Thanks to all helpers")), !rebuilt);
        done = true;
    });
    QVERIFY(produceThroughWindow(e, prompter, window));
    QVERIFY(done);
}

void TestResultsWindow::siRowsMadeWhenTheirPageIsShown()
{
    FinishedEvent e;
    ScriptedPrompter prompter;
    TResv5Frm window(nullptr, &prompter);
    auto *pages = control<QTabWidget>(&window, "ResultPages");
    auto *si = control<GridView>(&window, "SIOut");
    bool done = false;
    ModalAnswers::whenShown([&](QWidget *) {
        const auto closeAtEnd = qScopeGuard([&] { window.close(); });
        QTRY_COMPARE(prompter.notices().size(), 1);
        // Copied so that ranking it leaves the window's state as it was.
        results::ResultsHandOver handOver = window.state().handOver;
        const QList<QStringList> built = cellsOf(results::siResultRows(results::rankResults(handOver)));

        // SAVE SI before the page was ever shown writes the rows the build makes.
        prompter.answerSaveFile(e.resultFile(QStringLiteral("unseen.csv")));
        prompter.answerMsgDialog(u'O');
        // The slot is invoked by name, so the save runs while the SI page has never been shown.
        QVERIFY(QMetaObject::invokeMethod(&window, "SveSIBtnClick"));
        // The save makes the rows the build gives and keeps them in SIOut.
        QCOMPARE(cellsOf(window.state().SIOut), built);

        pages->setCurrentIndex(TResv5Frm::SiPage);
        // Showing the page afterwards uses those same rows and does not build new ones.
        QCOMPARE(si->gridModel()->rowCount(), 5);
        QCOMPARE(cellsOf(window.state().SIOut), built);
        // What the operator types into the grid stays when the page is left and shown again,
        // and is saved.
        QVERIFY(si->gridModel()->setData(si->gridModel()->index(0, results::SiColumn::Chip), QStringLiteral("2045871"),
                                         Qt::EditRole));
        // Leaving the page and coming back must keep the typed chip.
        pages->setCurrentIndex(TResv5Frm::TextPage);
        pages->setCurrentIndex(TResv5Frm::SiPage);
        QCOMPARE(si->gridModel()->index(0, results::SiColumn::Chip).data().toString(), QStringLiteral("2045871"));
        prompter.answerSaveFile(e.resultFile(QStringLiteral("edited.csv")));
        prompter.answerMsgDialog(u'O');
        click(&window, "SveSIBtn");
        const QByteArray unseen = readBytes(e.resultFile(QStringLiteral("unseen.csv")));
        // Before the edit, the chip field is written as "", like the other empty fields.
        QVERIFY(unseen.contains("\"\",\"\",\"\",Jones,Ann,"));
        // The edited file differs from the unseen one only in Jones's chip field.
        QCOMPARE(readBytes(e.resultFile(QStringLiteral("edited.csv"))),
                 QByteArray(unseen).replace("\"\",\"\",\"\",Jones,Ann,", "\"\",2045871,\"\",Jones,Ann,"));
        done = true;
    });
    QVERIFY(produceThroughWindow(e, prompter, window));
    QVERIFY(done);
    QVERIFY(prompter.allAnswered());
}

void TestResultsWindow::longTextShownAsGiven_data()
{
    QTest::addColumn<QString>("text");
    QStringList manyLines;
    // 200 lines give a text longer than the memo's viewport, so scrolling is tested.
    for (int line = 0; line < 200; ++line)
        manyLines << QStringLiteral("<Family>Surname%1</Family>").arg(line);
    QTest::newRow("many lines") << manyLines.join(u'\n');
    QTest::newRow("many lines, ending with a line end") << manyLines.join(u'\n') + u'\n';
    QTest::newRow("empty lines and tabs") << QStringLiteral("Event Title:\tRiver\n\n\n2\tJohn Smith\t  TT\t31.05\n");
    // Mixed CRLF line ends and a lone CR before the last line.
    QTest::newRow("CR LF and lone CR") << manyLines.join(QStringLiteral("\r\n")) + QStringLiteral("\rlast\r\n");
    // Unicode line and paragraph separators inside the text.
    QTest::newRow("separators in the text") << manyLines.mid(0, 40).join(u'\n') + QChar(QChar::LineSeparator) + u'a' +
                                                   QChar(QChar::ParagraphSeparator) + manyLines.mid(40).join(u'\n');
    QTest::newRow("empty") << QString();
}

void TestResultsWindow::longTextShownAsGiven()
{
    QFETCH(QString, text);
    // The memo shows the same lines as one given the text by setPlainText, and gives back the
    // same plain text.
    QPlainTextEdit given;
    // The memo has no parent, so the unique_ptr owns it.
    const std::unique_ptr<QPlainTextEdit> memo(reportMemo(QStringLiteral("Printout")));
    // The reference edit takes the memo's wrap mode and font, so the two can be compared pixel for
    // pixel.
    given.setLineWrapMode(memo->lineWrapMode());
    given.setFont(memo->font());
    given.setPlainText(text);
    showLongText(*memo, text);
    QCOMPARE(memo->toPlainText(), given.toPlainText());

    // Both edits are given the same size with scroll bars off, so their viewport grabs have equal
    // sizes.
    for (QPlainTextEdit *edit : {&given, memo.get()}) {
        edit->resize(400, 300);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->show();
    }
    // Lets layout and painting happen before the grab.
    QApplication::processEvents();
    QCOMPARE(memo->viewport()->grab().toImage(), given.viewport()->grab().toImage());
    // The last line can be scrolled to.
    memo->moveCursor(QTextCursor::End);
    memo->ensureCursorVisible();
    QApplication::processEvents();
    // After scrolling to the end, the cursor's rectangle lies inside the viewport.
    QVERIFY(memo->viewport()->rect().contains(memo->cursorRect()));
}

// QTEST_MAIN makes the QApplication that the widgets and modal dialogs need. The moc include
// follows, because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestResultsWindow)
#include "tst_resultswindow.moc"
