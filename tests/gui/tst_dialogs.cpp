/*
 * Checks the program's own dialogs and its plain-text printing. Each modal check first hands
 * ModalAnswers::whenShown a handler that gets the shown dialog. That handler reads the dialog and
 * answers it by click, key or close while the call that showed it waits. The test then compares
 * the call's result with what the handler saw. The printing check instead writes a PDF and reads
 * it back through the external pdftotext tool.
 */
#include "ModalAnswers.h"
#include "gui/ui/DialogLook.h"
#include "gui/ui/InputDialog.h"
#include "gui/ui/MsgDialog.h"
#include "gui/ui/QtPrompter.h"
#include "gui/ui/TextPrinting.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives the first push button in the dialog whose shown text matches exactly, or nullptr. Callers
// pass the shown caption, so they look for "Quit Program", not "Quit_Program".
QPushButton *buttonWithText(QWidget *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void msgDialogReturnsLetterOfButton_data();
    void msgDialogReturnsLetterOfButton();
    void msgDialogClosedWithoutButtonReturnsBlank();
    void aKeyPressesTheDefaultButton_data();
    void aKeyPressesTheDefaultButton();
    void msgDialogLinesAndKinds_data();
    void msgDialogLinesAndKinds();
    void styledLook();
    void inputDialog_data();
    void inputDialog();
    void plainNotice();
    void printingFillsThePageWithoutNumbers();
};

// Each row gives the buttons spec, the caption to click and the letter expected back. The letter
// is normally the caption's first letter, upper-cased, so pressing "no" gives N. A letter after
// "&" is used instead, so "Re&start" gives S, not R. An underscore is shown as a blank, and a
// trailing blank in the spec still leaves "Quit Program" to click.
void TestDialogs::msgDialogReturnsLetterOfButton_data()
{
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QChar>("letter");

    QTest::newRow("Delete") << "Delete Cancel"
                            << "Delete" << QChar(u'D');
    QTest::newRow("Cancel") << "Delete Cancel"
                            << "Cancel" << QChar(u'C');
    QTest::newRow("underscore shown as blank") << "Cancel Quit_Program "
                                               << "Quit Program" << QChar(u'Q');
    QTest::newRow("letter after &") << "Re&start Cancel"
                                    << "Re&start" << QChar(u'S');
    QTest::newRow("lower-case caption upper-cased") << "yes no"
                                                    << "no" << QChar(u'N');
    QTest::newRow("single OK") << "OK"
                               << "OK" << QChar(u'O');
}

void TestDialogs::msgDialogReturnsLetterOfButton()
{
    QFETCH(QString, buttons);
    QFETCH(QString, press);
    QFETCH(QChar, letter);
    QString shownCaption;
    // The title is recorded to show that the first argument, not the message text, becomes the
    // window caption.
    ModalAnswers::whenShown([&](QWidget *dialog) {
        shownCaption = dialog->windowTitle();
        QPushButton *button = buttonWithText(dialog, press);
        QVERIFY2(button, qPrintable(press));
        QTest::mouseClick(button, Qt::LeftButton);
    });
    QtPrompter prompter;
    // The message holds two lines joined by ';', and "?" is the kind.
    const QChar answer = prompter.msgDialog(QStringLiteral("Delete Entry"), QStringLiteral("?"),
                                            QStringLiteral("Confirm Delete;for Tom Ash"), buttons);
    QCOMPARE(answer, letter);
    QCOMPARE(shownCaption, QStringLiteral("Delete Entry"));
}

// Enter or Space pressed on a question answers with its default button: the first, or the one
// marked "!", which a question whose first answer destroys something recorded gives its safe
// answer. The mark is never shown.
void TestDialogs::aKeyPressesTheDefaultButton_data()
{
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<int>("key");
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("first by default") << "Restart Cancle" << int(Qt::Key_Return) << QChar(u'R')
                                      << QStringList{"Restart", "Cancle"};
    QTest::newRow("the safe answer marked, Enter")
        << "Delete !Cancel" << int(Qt::Key_Return) << QChar(u'C') << QStringList{"Delete", "Cancel"};
    QTest::newRow("the safe answer marked, Space")
        << "Yes !No" << int(Qt::Key_Space) << QChar(u'N') << QStringList{"Yes", "No"};
    QTest::newRow("marked with a letter after &")
        << "Reset !&Keep" << int(Qt::Key_Enter) << QChar(u'K') << QStringList{"Reset", "&Keep"};
}

void TestDialogs::aKeyPressesTheDefaultButton()
{
    QFETCH(QString, buttons);
    QFETCH(int, key);
    QFETCH(QChar, letter);
    QFETCH(QStringList, shown);
    QStringList captions;
    // Captions are read before the key press, so the check sees what was displayed. That includes
    // the "!" mark being absent while "&" stays in the text.
    ModalAnswers::whenShown([&](QWidget *dialog) {
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            captions << button->text();
        // The key goes to the focused widget when there is one, as a real key press would, falling
        // back to the dialog itself.
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key(key));
    });
    QCOMPARE(MsgDialog::ask(nullptr, QStringLiteral("Replace Finish Time?"), QStringLiteral("?"),
                            QStringLiteral("Replace it?"), buttons),
             letter);
    QCOMPARE(captions, shown);
}

void TestDialogs::msgDialogClosedWithoutButtonReturnsBlank()
{
    // Escape and closing the window both give a blank. Callers can therefore tell "no answer"
    // apart from any button's letter, since every letter is non-blank.
    ModalAnswers::whenShown([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    QCOMPARE(MsgDialog::ask(nullptr, QStringLiteral("Timer is already running"), QStringLiteral("?"),
                            QStringLiteral("Do you wish to Restart the Timer"), QStringLiteral("Restart Cancle")),
             QChar(u' '));

    ModalAnswers::whenShown([](QWidget *dialog) { dialog->close(); });
    QCOMPARE(MsgDialog::ask(nullptr, QStringLiteral("Error!"), QStringLiteral("!"), QStringLiteral("x"),
                            QStringLiteral("OK")),
             QChar(u' '));
}

void TestDialogs::msgDialogLinesAndKinds_data()
{
    // The kinds "!", "?", "I" and "i" each show an icon; any other kind letter shows none.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("hasIcon");

    QTest::newRow("warning") << "!" << true;
    QTest::newRow("question") << "?" << true;
    QTest::newRow("information, upper case") << "I" << true;
    QTest::newRow("information, lower case") << "i" << true;
    QTest::newRow("unknown kind") << "x" << false;
}

void TestDialogs::msgDialogLinesAndKinds()
{
    QFETCH(QString, kind);
    QFETCH(bool, hasIcon);
    MsgDialog dialog(QStringLiteral("Timer Details"), kind,
                     QStringLiteral("Timer Started: 18:00:00;Timer at Present:  0: 1: 0"), QStringLiteral("OK"));
    auto *message = dialog.findChild<QLabel *>(QStringLiteral("Message"));
    QVERIFY(message);
    // The ';' in the message becomes a line break in the "Message" label, and the double blanks
    // are kept.
    QCOMPARE(message->text(), QStringLiteral("Timer Started: 18:00:00\nTimer at Present:  0: 1: 0"));
    bool iconShown = false;
    // An icon counts as shown when any label carries a non-null pixmap.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        iconShown |= !label->pixmap().isNull();
    QCOMPARE(iconShown, hasIcon);
    QCOMPARE(dialog.buttons().size(), 1);
}

void TestDialogs::styledLook()
{
    // The style is set before either dialog is built. Both dialogs then carry its yellow window
    // colour, and the message dialog also carries its navy text and 13-point Calibri font.
    DialogLook::StyleMessageDialog();
    MsgDialog dialog(QStringLiteral("Error!"), QStringLiteral("!"), QStringLiteral("text"), QStringLiteral("OK"));
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(255, 255, 128));
    QCOMPARE(dialog.palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QCOMPARE(dialog.font().family(), QStringLiteral("Calibri"));
    QCOMPARE(dialog.font().pointSize(), 13);
    InputDialog input(QStringLiteral("Group"), QStringLiteral("?"), QStringLiteral("prompt"), QString());
    QCOMPARE(input.palette().color(QPalette::Window), QColor(255, 255, 128));
}

void TestDialogs::inputDialog_data()
{
    QTest::addColumn<bool>("pressOk");
    QTest::addColumn<bool>("pressEnter");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("value");

    // OK and Enter both return true and hand back the edited "2". Cancel returns false and leaves
    // the caller's string as it was, trailing blanks included.
    QTest::newRow("OK takes the edit") << true << false << true << "2";
    QTest::newRow("Enter presses OK") << false << true << true << "2";
    QTest::newRow("Cancel keeps the value") << false << false << false << "3   ";
}

void TestDialogs::inputDialog()
{
    QFETCH(bool, pressOk);
    QFETCH(bool, pressEnter);
    QFETCH(bool, result);
    QFETCH(QString, value);
    QString shownValue;
    // The handler records what the edit showed before replacing it with "2".
    ModalAnswers::whenShown([&](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("Value"));
        QVERIFY(edit);
        shownValue = edit->text();
        edit->setText(QStringLiteral("2"));
        if (pressEnter)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            QTest::mouseClick(buttonWithText(dialog, pressOk ? QStringLiteral("OK") : QStringLiteral("Cancel")),
                              Qt::LeftButton);
    });
    QString edited = QStringLiteral("3   ");
    QtPrompter prompter;
    QCOMPARE(prompter.inputDialog(QStringLiteral("Add to Group"), QStringLiteral("?"),
                                  QStringLiteral("Enter the Group Number;to add to"), edited),
             result);
    // The caller passed "3   ", yet the edit showed "3", so trailing blanks are dropped for
    // display only.
    QCOMPARE(shownValue, QStringLiteral("3"));
    QCOMPARE(edited, value);
}

void TestDialogs::plainNotice()
{
    QString text;
    ModalAnswers::whenShown([&](QWidget *dialog) {
        // A notice is a plain QMessageBox with a single OK button, holding the text exactly as
        // given.
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        text = box->text();
        QCOMPARE(box->buttons().size(), 1);
        box->button(QMessageBox::Ok)->click();
    });
    QtPrompter prompter;
    prompter.notice(QStringLiteral("Backup Restored"));
    QCOMPARE(text, QStringLiteral("Backup Restored"));
}

// A report of two pages printed to PDF: its first word at the page's corner, and no number
// anywhere (the report holds none, so any digit would be a page number).
void TestDialogs::printingFillsThePageWithoutNumbers()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // A missing pdftotext makes the test fail rather than skip, so the page layout is never left
    // unchecked.
    if (pdftotext.isEmpty())
        QFAIL("pdftotext is not installed: scripts/install-deps.sh installs it");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QStringList lines;
    // 120 lines of 10-point Courier New fill more than one page but not a third. The two "<page "
    // tags counted below rest on this.
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("Runner Ashworth Priya Long course");
    printPlainText({lines.join(u'\n'), QStringLiteral("Courier New"), 10}, printer);

    QProcess process;
    // With -bbox and "-", pdftotext writes to standard output one <word> element per word, each
    // with its box in points. The wait allows 30 seconds.
    process.start(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    const QString words = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(words.count(QStringLiteral("<page ")), 2);
    // The captures are xMin, yMin and the word's text; the first match is the first word on the
    // first page.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QRegularExpressionMatchIterator found = word.globalMatch(words);
    QVERIFY(found.hasNext());
    const QRegularExpressionMatch first = found.next();
    QCOMPARE(first.captured(3), QStringLiteral("Runner"));
    // The first word must start within 1 pt of the left edge and 3 pt of the top, which shows the
    // text fills the page from its corner.
    QVERIFY2(first.captured(1).toDouble() < 1 && first.captured(2).toDouble() < 3,
             qPrintable(QStringLiteral("first word at %1, %2 pt").arg(first.captured(1), first.captured(2))));
    // The report lines hold no digits, so any word made only of digits can only be a page number.
    QVERIFY2(!words.contains(QRegularExpression(QStringLiteral(">[0-9]+</word>"))), "a page number was printed");
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
