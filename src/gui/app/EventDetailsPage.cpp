// The Event Details page of the main window: the event's details, the course table, the
// set-up buttons and the splash panel over them.

#include "SplashPanel.h"
#include "TDezi5Frm.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/TextFile.h"
#include "gui/live/LivePanel.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QComboBox *pickList(const QString &objectName, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(260);
    return combo;
}

// Refills a pick-list and keeps the text the operator has in it.
void fillPickList(QComboBox *combo, const QStringList &items)
{
    const QSignalBlocker blocker(combo);
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setEditText(text);
}

void setEditText(QComboBox *combo, const QString &text)
{
    if (combo->currentText() != text) {
        const QSignalBlocker blocker(combo);
        combo->setEditText(text);
    }
}

QToolButton *plusButton(const QString &objectName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(QStringLiteral("+"));
    button->setToolTip(QStringLiteral("Add this person to List"));
    return button;
}

QWidget *withButton(QWidget *field, QWidget *button)
{
    auto *row = new QWidget;
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    layout->addWidget(button);
    return row;
}

} // namespace

QPushButton *TDezi5Frm::pageButton(const QString &objectName, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(objectName);
    return button;
}

void TDezi5Frm::createEventDetailsFields(QWidget *details)
{
    m_eventName = pickList(QStringLiteral("ELoc"), details);
    m_map = pickList(QStringLiteral("MapName"), details);
    m_date = new QDateEdit(details);
    m_date->setObjectName(QStringLiteral("EvDate"));
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_date->setCalendarPopup(true);
    m_organiser = pickList(QStringLiteral("OrgN"), details);
    m_setter = pickList(QStringLiteral("Setter"), details);
    m_club = pickList(QStringLiteral("ClubN"), details);
    m_eventType = new QComboBox(details);
    m_eventType->setObjectName(QStringLiteral("EvTypSel"));
    m_eventType->addItems(core::EventDetails::eventTypes);
    m_courses = new QSpinBox(details);
    m_courses->setObjectName(QStringLiteral("NumCs"));
    m_courses->setRange(1, 99);
    m_score = new QCheckBox(QStringLiteral("Score Event"), details);
    m_score->setObjectName(QStringLiteral("ScoreIndik"));
    m_comment = new QPlainTextEdit(details);
    m_comment->setObjectName(QStringLiteral("Comment"));
    m_comment->setMaximumHeight(90);
}

QGroupBox *TDezi5Frm::startBeepBox(QWidget *details)
{
    auto *beepBox = new QGroupBox(QStringLiteral("Start Beep Options"), details);
    beepBox->setObjectName(QStringLiteral("BeepOpts"));
    m_beepOptions = new QButtonGroup(beepBox);
    auto *beepLayout = new QVBoxLayout(beepBox);
    for (int i = 0; i < core::EventDetails::startSignals.size(); ++i) {
        auto *option = new QRadioButton(core::EventDetails::startSignals[i], beepBox);
        m_beepOptions->addButton(option, i);
        beepLayout->addWidget(option);
    }
    return beepBox;
}

QFormLayout *TDezi5Frm::eventDetailsForm(QWidget *details)
{
    createEventDetailsFields(details);
    QGroupBox *beepBox = startBeepBox(details);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Event Name: "), m_eventName);
    form->addRow(QStringLiteral("Event Map: "), m_map);
    form->addRow(QStringLiteral("Event Date: "), m_date);
    QToolButton *addOrganiser = plusButton(QStringLiteral("AddP1Btn"), details);
    connect(addOrganiser, &QToolButton::clicked, this, &TDezi5Frm::AddP1BtnClick);
    QToolButton *addSetter = plusButton(QStringLiteral("AddP2Btn"), details);
    connect(addSetter, &QToolButton::clicked, this, &TDezi5Frm::AddP2BtnClick);
    form->addRow(QStringLiteral("Organiser: "), withButton(m_organiser, addOrganiser));
    form->addRow(QStringLiteral("Setter: "), withButton(m_setter, addSetter));
    form->addRow(QStringLiteral("Club: "), m_club);
    form->addRow(QStringLiteral("Type of Event: "), m_eventType);
    form->addRow(QStringLiteral("No. of Courses: "), m_courses);
    form->addRow(QString(), m_score);
    form->addRow(QStringLiteral("Comments:"), m_comment);
    form->addRow(QString(), beepBox);
    return form;
}

void TDezi5Frm::createCourseTable(QWidget *details)
{
    m_courseTable = new GridView(m_run.event.courseTable, details);
    m_courseTable->setObjectName(QStringLiteral("CourseTable"));
    connect(m_courseTable, &GridView::cellEdited, this,
            [this](int column, int row) { recordTypedCell(m_courseTable, column, row); });
    m_courseTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_courseTable->gridModel()->setColumnAlignment(core::CourseColumn::Number, Qt::AlignRight);
}

QToolButton *TDezi5Frm::helpButton(QWidget *details)
{
    auto *help = new QToolButton(details);
    help->setObjectName(QStringLiteral("HelpBtn"));
    help->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    help->setIconSize(QSize(32, 32));
    help->setAutoRaise(true);
    help->setToolTip(QStringLiteral("Help (F1)"));
    help->setAccessibleName(QStringLiteral("Help"));
    connect(help, &QToolButton::clicked, this, &TDezi5Frm::HelpBtnClick);
    return help;
}

QHBoxLayout *TDezi5Frm::eventDetailsButtonRow()
{
    auto *buttons = new QHBoxLayout;
    QPushButton *start = pageButton(QStringLiteral("StartBtn"), QStringLiteral("Start Event"));
    connect(start, &QPushButton::clicked, this, &TDezi5Frm::StartBtnClick);
    buttons->addWidget(start);
    QPushButton *preEntries = pageButton(QStringLiteral("PreBtn"), QStringLiteral("Read Pre-Entries"));
    connect(preEntries, &QPushButton::clicked, this, &TDezi5Frm::PreBtnClick);
    buttons->addWidget(preEntries);
    const auto addButton = [this, buttons](const char *name, const char *caption, void (TDezi5Frm::*handler)()) {
        QPushButton *button = pageButton(QLatin1String(name), QLatin1String(caption));
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
    };
    addButton("RestoreBtn", "Restore Backup", &TDezi5Frm::RestoreBtnClick);
    addButton("LoadSupBtn", "Load a Setup", &TDezi5Frm::LoadSupBtnClick);
    addButton("SaveSupBtn", "Save this Setup", &TDezi5Frm::SaveSupBtnClick);
    buttons->addStretch(1);
    QPushButton *quit = pageButton(QStringLiteral("AdvGlowButton1"), QStringLiteral("Quit"));
    connect(quit, &QPushButton::clicked, this, &TDezi5Frm::ExitBtnClick);
    buttons->addWidget(quit);
    return buttons;
}

// The form on the left, the course table with the help button on the right, the buttons below.
void TDezi5Frm::layOutEventDetails(QWidget *details, QFormLayout *form, QToolButton *help, QHBoxLayout *buttons)
{
    auto *courseSide = new QVBoxLayout;
    auto *helpRow = new QHBoxLayout;
    helpRow->addWidget(new QLabel(QStringLiteral("Courses"), details));
    helpRow->addStretch(1);
    helpRow->addWidget(help);
    courseSide->addLayout(helpRow);
    courseSide->addWidget(m_courseTable, 1);
    courseSide->addWidget(m_livePanel);

    auto *formColumn = new QVBoxLayout;
    formColumn->addLayout(form);
    formColumn->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(formColumn);
    columns->addLayout(courseSide, 1);
    auto *detailsLayout = new QVBoxLayout(details);
    detailsLayout->addLayout(columns, 1);
    detailsLayout->addLayout(buttons);
}

QWidget *TDezi5Frm::buildEventDetailsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("EventDetailsPage"));
    auto *details = new QWidget(page);
    QFormLayout *form = eventDetailsForm(details);
    createCourseTable(details);
    createLivePanel(details);
    QToolButton *help = helpButton(details);
    QHBoxLayout *buttons = eventDetailsButtonRow();
    layOutEventDetails(details, form, help, buttons);

    m_splash = new SplashPanel(page);
    connect(m_splash, &SplashPanel::dismissed, this, &TDezi5Frm::DismissBtnClick);

    // The splash panel lies over the details until it is dismissed. Both are shown; the panel is
    // raised rather than made current, which would show and lay it out before the window has its
    // size.
    auto *stack = new QStackedLayout(page);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(details);
    stack->addWidget(m_splash);
    m_splash->raise();
    return page;
}

void TDezi5Frm::connectDetailsEditing()
{
    core::EventDetails &d = m_run.event.details;
    // Each text field typed into is one command of the history, however many letters it takes.
    const auto typedInto = [this](QComboBox *box, const QString &field, QString &value) {
        connect(box, &QComboBox::editTextChanged, this, [this, field, &value](const QString &text) {
            value = core::withoutControlCharacters(text);
            detailTyped(field, value);
        });
    };
    typedInto(m_eventName, QStringLiteral("Event Name"), d.eventName);
    typedInto(m_map, QStringLiteral("Event Map"), d.map);
    typedInto(m_organiser, QStringLiteral("Organiser"), d.organiser);
    typedInto(m_setter, QStringLiteral("Setter"), d.setter);
    typedInto(m_club, QStringLiteral("Club"), d.club);
    connect(m_date, &QDateEdit::dateChanged, this, [this, &d](QDate date) {
        d.date = date;
        detailTyped(QStringLiteral("Event Date"), date.toString(QStringLiteral("dd/MM/yyyy")));
    });
    connect(m_organiser->lineEdit(), &QLineEdit::editingFinished, this, &TDezi5Frm::OrgNExit);
    connect(m_eventType, &QComboBox::currentIndexChanged, this, &TDezi5Frm::EvTypSelExit);
    connect(m_courses, &QSpinBox::valueChanged, this, &TDezi5Frm::NumCsChange);
    connect(m_score, &QCheckBox::toggled, this, [this, &d](bool checked) {
        d.scoreEvent = checked;
        detailTyped(QStringLiteral("Score"), checked ? QStringLiteral("ticked") : QStringLiteral("cleared"));
    });
    connect(m_comment, &QPlainTextEdit::textChanged, this, &TDezi5Frm::CommentChange);
    connect(m_beepOptions, &QButtonGroup::idClicked, this, [this, &d](int id) {
        d.startSignal = id;
        detailTyped(QStringLiteral("Start Beep"), core::EventDetails::startSignals.value(id));
    });
}

void TDezi5Frm::CommentChange()
{
    const QString text = m_comment->toPlainText();
    QStringList comments = text.isEmpty() ? QStringList() : text.split(u'\n');
    for (QString &comment : comments)
        comment = core::withoutControlCharacters(comment);
    m_run.event.details.comments = comments;
    m_run.event.counters.commentLines = int(m_run.event.details.comments.size());
    detailTyped(QStringLiteral("Comments"), comments.value(comments.size() - 1));
}

void TDezi5Frm::showDetails()
{
    const core::EventDetails &d = m_run.event.details;
    setEditText(m_eventName, d.eventName);
    setEditText(m_map, d.map);
    setEditText(m_organiser, d.organiser);
    setEditText(m_setter, d.setter);
    setEditText(m_club, d.club);
    const QSignalBlocker dateBlocker(m_date);
    m_date->setDate(d.date);
    const QSignalBlocker typeBlocker(m_eventType);
    m_eventType->setCurrentIndex(d.eventType);
    const QSignalBlocker coursesBlocker(m_courses);
    m_courses->setValue(d.numberOfCourses);
    const QSignalBlocker scoreBlocker(m_score);
    m_score->setChecked(d.scoreEvent);
    if (QAbstractButton *signal = m_beepOptions->button(d.startSignal))
        signal->setChecked(true);
    const QString comments = d.comments.join(u'\n');
    if (m_comment->toPlainText() != comments) {
        const QSignalBlocker commentBlocker(m_comment);
        m_comment->setPlainText(comments);
    }
    m_courseTable->refresh();
}

void TDezi5Frm::showPickLists()
{
    const core::PickLists &lists = m_run.screen.pickLists;
    fillPickList(m_eventName, lists.eventNames);
    fillPickList(m_map, lists.maps);
    fillPickList(m_organiser, lists.organisers);
    fillPickList(m_setter, lists.setters);
    fillPickList(m_club, lists.clubs);
}
