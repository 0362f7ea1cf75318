/*
 * Runs the Event Results window over one results hand-over at a time: showResults takes the
 * hand-over into m_state, shows the outputs, runs the dialog and frees everything once it closes.
 * Builds go through FormActivate. A build is queued by queueBuild when the window opens or comes
 * back from another window of the program, or run at once on a page change after the results table
 * was edited. m_ownDialogs counts the window's own prompts and dialogs, so changeEvent can tell a
 * return from them, which builds nothing. The save, print, copy and find buttons work on what the
 * memos show, operator edits included.
 */
#include "TResv5Frm.h"

#include "ReportMemo.h"

#include "engine/core/FreedMemory.h"
#include "engine/core/Prompter.h"
#include "engine/results/ResultCommands.h"
#include "engine/results/TextReport.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"
#include "gui/ui/QtPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <utility>

namespace {

// The button is made without a parent, and the page layout adopts it. autoDefault is off, so a
// focused button never becomes the dialog's default for Return.
QPushButton *button(const QString &objectName, const QString &caption, const QString &hint = {})
{
    auto *pushButton = new QPushButton(caption);
    pushButton->setObjectName(objectName);
    pushButton->setToolTip(hint);
    pushButton->setMinimumWidth(110);
    pushButton->setAutoDefault(false);
    return pushButton;
}

// Puts the content on the left, taking all spare width, and the button panel on the right.
QWidget *pageOf(QWidget *content, QLayout *panel, const QString &objectName)
{
    auto *page = new QWidget;
    page->setObjectName(objectName);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(content, 1);
    layout->addLayout(panel);
    return page;
}

} // namespace

TResv5Frm::TResv5Frm(QWidget *parent, core::Prompter *prompter) : QDialog(parent)
{
    setObjectName(QStringLiteral("TResv5Frm"));
    setWindowTitle(QStringLiteral("Event Results"));
    setModal(true);
    // When no prompter is given, the window makes a QtPrompter of its own and keeps it for its
    // lifetime; m_prompter then points at it.
    if (!prompter) {
        m_ownPrompter = std::make_unique<QtPrompter>(this);
        prompter = m_ownPrompter.get();
    }
    m_prompter = prompter;

    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("ResultPages"));
    m_pages->addTab(buildResultsTablePage(), QStringLiteral("Results Table"));
    m_pages->addTab(buildTextPage(), QStringLiteral("Text Format Results"));
    m_pages->addTab(buildSiPage(), QStringLiteral("SI format results"));
    m_pages->addTab(buildXmlPage(), QStringLiteral("Eventor Result Report"));
    m_pages->setCurrentIndex(XmlPage);
    // An edit of the results table reaches the outputs when the operator turns to them.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        // The build runs at once, not queued, so the page just turned to shows outputs rebuilt
        // from the edited table.
        if (m_tableEdited)
            FormActivate();
        showSiRowsIfDue();
    });

    auto *close = button(QStringLiteral("ExitBtn"), QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, &TResv5Frm::ExitBtnClick);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(bottom);
    resize(1100, 700);
}

TResv5Frm::~TResv5Frm() = default;

QWidget *TResv5Frm::buildResultsTablePage()
{
    m_results = new GridView(m_state.handOver.StList);
    m_results->setObjectName(QStringLiteral("StList"));
    GridModel *model = m_results->gridModel();
    for (int column : {results::ResultColumn::Pos, results::ResultColumn::Time, results::ResultColumn::DobYr,
                       results::ResultColumn::PCode, results::ResultColumn::Start, results::ResultColumn::Finish})
        model->setColumnAlignment(column, Qt::AlignRight);
    for (int column : {results::ResultColumn::Gender, results::ResultColumn::Club, results::ResultColumn::GrpNo})
        model->setColumnAlignment(column, Qt::AlignHCenter);
    // Each cell the operator types is written back into the hand-over's StList and marks the table
    // edited, which the next page change turns into a rebuild.
    m_results->writeTypedCellsInto(m_state.handOver.StList, [this] { m_tableEdited = true; });

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("ResultsTableSheet"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_results);
    return page;
}

QWidget *TResv5Frm::buildTextPage()
{
    m_printout = reportMemo(QStringLiteral("Printout"));

    auto *save =
        button(QStringLiteral("SaveBtn"), QStringLiteral("SAVE"), QStringLiteral("Save the Files before closing"));
    auto *saveHtml = button(QStringLiteral("SaveHtmlBtn"), QStringLiteral("SAVE HTML"),
                            QStringLiteral("Save the results as a web page"));
    auto *print = button(QStringLiteral("PrntBtn"), QStringLiteral("Print"));
    auto *clip = button(QStringLiteral("ClipBtn"), QStringLiteral("Copy to\nClipboard"),
                        QStringLiteral("Use this to allow pasting into email message"));
    clip->setMinimumHeight(48);
    connect(save, &QPushButton::clicked, this, &TResv5Frm::SaveBtnClick);
    connect(saveHtml, &QPushButton::clicked, this, &TResv5Frm::SaveHtmlBtnClick);
    connect(print, &QPushButton::clicked, this, &TResv5Frm::PrntBtnClick);
    connect(clip, &QPushButton::clicked, this, &TResv5Frm::ClipBtnClick);

    m_fontSize = new QSlider(Qt::Horizontal);
    m_fontSize->setObjectName(QStringLiteral("FontVal"));
    m_fontSize->setRange(8, 16);
    m_fontSize->setSingleStep(1);
    m_fontSize->setPageStep(1);
    m_fontSize->setTickInterval(1);
    m_fontSize->setTickPosition(QSlider::TicksBelow);
    // Starts at 10, the point size reportMemo gives the memo, so the slider and the text agree
    // before the first move.
    m_fontSize->setValue(10);
    connect(m_fontSize, &QSlider::valueChanged, this, &TResv5Frm::FontValChange);
    auto *fontLabel = new QLabel(QStringLiteral("Font Size"));
    fontLabel->setBuddy(m_fontSize);

    auto *panel = new QVBoxLayout;
    panel->addWidget(save);
    panel->addWidget(saveHtml);
    panel->addWidget(print);
    panel->addWidget(clip);
    panel->addSpacing(24);
    panel->addWidget(fontLabel);
    panel->addWidget(m_fontSize);
    panel->addStretch(1);
    return pageOf(m_printout, panel, QStringLiteral("TextSheet"));
}

QWidget *TResv5Frm::buildSiPage()
{
    m_si = new GridView(m_state.SIOut);
    m_si->setObjectName(QStringLiteral("SIOut"));
    m_si->writeTypedCellsInto(m_state.SIOut);

    auto *save = button(QStringLiteral("SveSIBtn"), QStringLiteral("SAVE SI"));
    connect(save, &QPushButton::clicked, this, &TResv5Frm::SveSIBtnClick);
    auto *panel = new QVBoxLayout;
    panel->addWidget(save);
    panel->addStretch(1);
    return pageOf(m_si, panel, QStringLiteral("SISheet"));
}

QWidget *TResv5Frm::buildXmlPage()
{
    m_xml = reportMemo(QStringLiteral("XMLrep"));

    m_findTarget = new QLineEdit;
    m_findTarget->setObjectName(QStringLiteral("FindTarget"));
    auto *findLabel = new QLabel(QStringLiteral("Text to Find"));
    findLabel->setBuddy(m_findTarget);
    auto *find = button(QStringLiteral("FndBtn"), QStringLiteral("Find Text"));
    auto *save = button(QStringLiteral("SxmlBtn"), QStringLiteral("SAVE XML"));
    connect(find, &QPushButton::clicked, this, &TResv5Frm::FndBtnClick);
    connect(save, &QPushButton::clicked, this, &TResv5Frm::SxmlBtnClick);

    auto *panel = new QVBoxLayout;
    panel->addWidget(findLabel);
    panel->addWidget(m_findTarget);
    panel->addWidget(find);
    panel->addSpacing(24);
    panel->addWidget(save);
    panel->addStretch(1);
    return pageOf(m_xml, panel, QStringLiteral("XMLSheet"));
}

int TResv5Frm::showResults(const results::ResultsHandOver &handOver)
{
    // The flags are set before exec, because the opening build that showEvent queues needs
    // m_handOverTaken, and the first build after this call makes its announcement.
    m_state.take(handOver);
    m_handOverTaken = true;
    m_tableEdited = false;
    m_announcementDue = true;
    // Draws what the hand-over holds before the window appears; the queued build then replaces it.
    showOutputs();
    const int result = exec();
    releaseOutputs();
    return result;
}

// Ten thousand finishers make outputs of some megabytes: the window keeps none of it between two
// Produce Results.
void TResv5Frm::releaseOutputs()
{
    // Cleared first, so a build still queued finds no hand-over in FormActivate and returns.
    m_handOverTaken = false;
    m_state.release();
    // Spans are cleared before the refresh, so no heading span outlives the rows it was set on.
    m_results->clearSpans();
    m_results->refresh();
    m_si->refresh();
    m_printout->clear();
    m_xml->clear();
    // A build of 10,000 finishers frees some 30 MB of lines, copies and rankings as it goes, and
    // closing the window frees the outputs.
    core::handBackFreedMemory();
}

void TResv5Frm::withOwnDialogs(const std::function<void()> &work)
{
    // While the count is above zero, changeEvent takes a loss of activation as going to the
    // window's own dialog and builds nothing on the return.
    ++m_ownDialogs;
    work();
    --m_ownDialogs;
}

void TResv5Frm::queueBuild()
{
    // Nothing is queued without a hand-over, and a build already waiting is not queued twice;
    // FormActivate clears m_buildQueued when it runs.
    if (!m_handOverTaken || m_buildQueued)
        return;
    m_buildQueued = true;
    // Queued so the build runs after the show or activation event has been handled.
    QMetaObject::invokeMethod(this, &TResv5Frm::FormActivate, Qt::QueuedConnection);
}

void TResv5Frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Opening is an activation, also where the platform reports none; where it reports one, that
    // one is the same activation.
    m_openingActivationDue = true;
    queueBuild();
}

void TResv5Frm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        // Losing activation while one of the window's own dialogs is open marks the next return as
        // coming back from it.
        if (m_ownDialogs > 0)
            m_backFromOwnDialog = true;
        // When another program takes the front (the operator pastes the report into an e-mail),
        // the application has no active window at all: coming back from it builds nothing, so
        // what the operator typed into the outputs stays.
        m_leftForOwnWindow = QApplication::activeWindow() != nullptr;
        return;
    }
    // Say the operator goes to the main window and back, with no own dialog open and the opening
    // activation spent. None of the tests below returns, so a build is queued. Going to an e-mail
    // program instead leaves fromOwnWindow false, and nothing is built.
    const bool fromOwnWindow = std::exchange(m_leftForOwnWindow, false);
    if (std::exchange(m_backFromOwnDialog, false) || std::exchange(m_openingActivationDue, false) || m_ownDialogs > 0 ||
        !fromOwnWindow)
        return;
    queueBuild();
}

void TResv5Frm::FormActivate()
{
    // Cleared at the start, so a build can be queued again even while this one runs.
    m_buildQueued = false;
    // A build queued before the hand-over was released or the window was hidden does nothing.
    if (!m_handOverTaken || !isVisible())
        return;
    m_tableEdited = false;
    const results::SiRows siRows =
        m_pages->currentIndex() == SiPage ? results::SiRows::Now : results::SiRows::WhenShown;
    // Told once: a message at every return to the window would stand in the way of the click
    // the operator came back to make.
    const results::Announcement announcement =
        std::exchange(m_announcementDue, false) ? results::Announcement::Made : results::Announcement::None;
    // BuildOutputs gets the prompter. Counting its prompts as the window's own keeps their
    // activation changes from queueing another build.
    withOwnDialogs([this, siRows, announcement] {
        // showOutputs is handed in as the callback the build uses to draw its results.
        results::BuildOutputs(
            m_state, *m_prompter, [this] { showOutputs(); }, siRows, announcement);
    });
}

void TResv5Frm::showOutputs()
{
    // Old spans go first, since a new build may place its course headings on other rows. The loop
    // reads StList from row 1 and sets each span one row up, so a heading at StList row 5 spans
    // view row 4 from Surname through the last column.
    m_results->clearSpans();
    m_results->refresh();
    // A course heading reads across the row.
    for (int row = 1; row < m_state.handOver.StList.rowCount(); ++row)
        if (results::isCourseHeading(m_state.handOver.StList, row))
            m_results->setSpan(row - 1, results::ResultColumn::Surname, 1,
                               results::ResultColumn::Count - results::ResultColumn::Surname);
    m_results->resizeColumnsToContents();
    showSiRows();
    // From here on the pages hold the texts; the build's lines would only be a second copy, so
    // they go before the page takes its own.
    const auto takeText = [](QStringList &lines) {
        // The lines are joined with "\n" and the list is emptied, so each text exists once, as the
        // string handed to the memo.
        QString text = lines.join(u'\n');
        lines = QStringList();
        return text;
    };
    showLongText(*m_printout, takeText(m_state.report));
    showLongText(*m_xml, takeText(m_state.xml));
    core::handBackFreedMemory();
}

void TResv5Frm::showSiRows()
{
    m_si->refresh();
    m_si->resizeColumnsToContents();
}

void TResv5Frm::showSiRowsIfDue()
{
    // The SI grid is redrawn only when buildSiRows reports that it made rows; otherwise nothing
    // changes and no memory is handed back.
    if (!results::buildSiRows(m_state))
        return;
    showSiRows();
    core::handBackFreedMemory();
}

void TResv5Frm::ExitBtnClick()
{
    accept();
}

void TResv5Frm::SaveBtnClick()
{
    // Saves the memo's text as it stands, including the operator's edits, rather than the text the
    // build made.
    withOwnDialogs([this] { results::saveTextReport(m_state, m_printout->toPlainText(), *m_prompter); });
}

void TResv5Frm::SaveHtmlBtnClick()
{
    withOwnDialogs([this] { results::saveWebPage(m_state, *m_prompter); });
}

void TResv5Frm::PrntBtnClick()
{
    // Prints at the slider's point size.
    withOwnDialogs([this] { results::printReport(m_printout->toPlainText(), m_fontSize->value(), *m_prompter); });
}

void TResv5Frm::ClipBtnClick()
{
    withOwnDialogs([this] { results::copyReportToClipboard(m_printout->toPlainText(), *m_prompter); });
}

void TResv5Frm::FontValChange(int pointSize)
{
    QFont font = m_printout->font();
    // Only the text report memo follows the slider; the XML memo keeps its size.
    font.setPointSize(pointSize);
    m_printout->setFont(font);
}

void TResv5Frm::SveSIBtnClick()
{
    // Makes any SI rows still due before they are saved.
    showSiRowsIfDue();
    withOwnDialogs([this] { results::saveSiResults(m_state, *m_prompter); });
}

void TResv5Frm::SxmlBtnClick()
{
    withOwnDialogs([this] {
        const QString shown = m_xml->toPlainText();
        QString text = shown;
        // saveEventorXml gets the shown document and may change it. The memo is refilled only when
        // it did, which spares a full re-layout of an unchanged document.
        results::saveEventorXml(m_state, text, *m_prompter);
        m_state.xml.clear(); // the page holds the document
        if (text != shown)
            showLongText(*m_xml, text);
    });
}

void TResv5Frm::FndBtnClick()
{
    withOwnDialogs([this] {
        // An unacceptable search text stops here, before any dialog opens.
        if (!results::checkFindTarget(m_findTarget->text(), *m_prompter))
            return;
        // A modal dialog on the stack: the widgets its layouts adopt are deleted with it when the
        // lambda ends.
        QDialog find(this);
        find.setObjectName(QStringLiteral("FindDialog"));
        find.setWindowTitle(QStringLiteral("Find"));
        auto *text = new QLineEdit(m_findTarget->text());
        text->setObjectName(QStringLiteral("FindText"));
        auto *matchCase = new QCheckBox(QStringLiteral("Match case"));
        matchCase->setObjectName(QStringLiteral("MatchCase"));
        auto *buttons = new QDialogButtonBox;
        QPushButton *next = buttons->addButton(QStringLiteral("Find Next"), QDialogButtonBox::ActionRole);
        next->setObjectName(QStringLiteral("FindNextBtn"));
        next->setDefault(true);
        buttons->addButton(QDialogButtonBox::Cancel);
        // Find Next leaves the dialog open, so the operator can step from match to match.
        connect(next, &QPushButton::clicked, this,
                [this, text, matchCase] { findNext(text->text(), matchCase->isChecked()); });
        connect(buttons, &QDialogButtonBox::rejected, &find, &QDialog::reject);
        auto *layout = new QVBoxLayout(&find);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Find what:")));
        row->addWidget(text, 1);
        layout->addLayout(row);
        layout->addWidget(matchCase);
        layout->addWidget(buttons);
        find.exec();
    });
}

void TResv5Frm::findNext(const QString &text, bool matchCase)
{
    if (text.isEmpty())
        return;
    const QTextDocument::FindFlags flags = matchCase ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    // QPlainTextEdit::find searches forward from the cursor and selects the match, so the next
    // search goes on past it; reaching the end gives the notice.
    if (!m_xml->find(text, flags))
        m_prompter->notice(results::FindNotFoundNotice);
}
