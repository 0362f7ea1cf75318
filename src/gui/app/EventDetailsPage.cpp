/*
 * Builds the Event Details page: a form of pick lists and fields, the course table and the live
 * panel on one widget, with the splash panel stacked over it. Each pick list, the date, the score
 * box and the beep choice send the session a typed-into command carrying the field's whole new
 * text. The event type, course count, comment and buttons call the main window's handlers instead.
 * The session's changed signal brings the page back in line through show, which picks whether the
 * details, the course table or the pick lists are set again. It writes into the widgets with their
 * signals blocked, so that showing a value sends no command back.
 */
#include "EventDetailsPage.h"

#include "PageParts.h"
#include "SplashPanel.h"
#include "TDezi5Frm.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "engine/setup/DetailsCommands.h"
#include "gui/live/LivePanel.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIconEngine>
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

#include <optional>

namespace {

// Each pick list is made the same way: editable, its typed text never added as an item, and at
// least 260 pixels wide.
QComboBox *pickList(const QString &objectName, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    // Editable through a line edit of its own: setEditable would also build the list's pop-up for
    // its style, at once for each of the page's five lists, rather than when first opened.
    combo->setLineEdit(new QLineEdit(combo));
    // Pressing Enter does not add the typed text to the list; the items come from fillPickList.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(260);
    return combo;
}

// Refills a pick-list and keeps the text the operator has in it.
void fillPickList(QComboBox *combo, const QStringList &items)
{
    // Signals are blocked so that clearing and refilling emits no editTextChanged, which
    // connectTyping would turn into a command; the text is read before clear empties it and is put
    // back after.
    const QSignalBlocker blocker(combo);
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setEditText(text);
}

// Only a text that differs is written, and then with signals blocked, so that showing the event's
// value sends no command back and an equal field is left untouched.
void setEditText(QComboBox *combo, const QString &text)
{
    if (combo->currentText() != text) {
        const QSignalBlocker blocker(combo);
        combo->setEditText(text);
    }
}

// The "+" beside Organiser and Setter; its click is wired to the window's handler in form.
QToolButton *plusButton(const QString &objectName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(QStringLiteral("+"));
    button->setToolTip(QStringLiteral("Add this person to List"));
    return button;
}

// One of the program's style's standard icons, asked of the style the first time it is drawn. Looking the
// help icon up among the desktop's icon themes took a fifth of the page's building, and at
// start-up the page lies under the splash panel, where nothing of it is drawn.
class StyleIconEngine : public QIconEngine
{
public:
    // Keeps only which standard icon is wanted; the icon itself stays empty until it is first
    // asked for.
    explicit StyleIconEngine(QStyle::StandardPixmap which) : m_which(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Every request is handed to the style's icon, which is fetched on the first of them.
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The scale goes to the QIcon::pixmap overload that takes a device pixel ratio.
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Reports non-null without fetching, so that asking whether the icon is null does not look it
    // up.
    bool isNull() override { return false; }
    // A clone starts without the fetched icon and asks the style again when it is first used.
    QIconEngine *clone() const override { return new StyleIconEngine(m_which); }

private:
    const QIcon &icon()
    {
        // The application's style is asked at first use, so the style in force at that moment
        // supplies the icon.
        if (!m_icon)
            m_icon = QApplication::style()->standardIcon(m_which);
        return *m_icon;
    }

    QStyle::StandardPixmap m_which;
    std::optional<QIcon> m_icon;
};

// Puts a field and its button on one row without margins, with the field taking the spare width;
// the fixed vertical policy keeps the row from growing taller in the form.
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

EventDetailsPage::EventDetailsPage(event::Session &session, TDezi5Frm *window) : m_session(session)
{
    setObjectName(QStringLiteral("EventDetailsPage"));
    auto *details = new QWidget(this);
    // form creates the fields and wires their typing; the course table and the live panel follow,
    // and layOut needs all of them.
    QFormLayout *fields = form(window);
    m_courseTable = new GridView(session.event().courseTable, details);
    m_courseTable->setObjectName(QStringLiteral("CourseTable"));
    takeTypedCells(session, m_courseTable, core::TableSlot::Courses);
    m_courseTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_courseTable->gridModel()->setColumnAlignment(core::CourseColumn::Number, Qt::AlignRight);
    // A phone press goes to session.phoneFinish: on success the finish time comes back with no
    // error, and on failure no time comes back with the session's error text.
    m_livePanel = new LivePanel(
        session.event(), session.screen().live,
        [&session](const QString &phone) -> live::PadPress {
            QString time;
            QString error;
            if (!session.phoneFinish(phone, time, error))
                return {std::nullopt, error};
            return {time, {}};
        },
        session.prompter(), details);
    layOut(details, fields, helpButton(window), buttonRow(window));

    m_splash = new SplashPanel(this);
    connect(m_splash, &SplashPanel::dismissed, window, &TDezi5Frm::DismissBtnClick);
    // The splash panel lies over the details until it is dismissed. Both are shown; the panel is
    // raised rather than made current, which would show and lay it out before the window has its
    // size.
    auto *stack = new QStackedLayout(this);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(details);
    stack->addWidget(m_splash);
    // raise puts the splash above the details, which were added to the stack first.
    m_splash->raise();
    // show picks, from the fields the change names, what is set again.
    connect(&session, &event::Session::changed, this, &EventDetailsPage::show);
    // The phones' pages are built again in the background whenever the event changed.
    connect(&session, &event::Session::changed, m_livePanel,
            [this] { m_livePanel->eventChanged(QDateTime::currentDateTime()); });
}

void EventDetailsPage::createFields()
{
    // Every field is parented to the page; when layOut installs the form on the details widget, Qt
    // reparents them there.
    QWidget *details = this;
    m_eventName = pickList(QStringLiteral("ELoc"), details);
    m_map = pickList(QStringLiteral("MapName"), details);
    m_date = new QDateEdit(details);
    m_date->setObjectName(QStringLiteral("EvDate"));
    // The same dd/MM/yyyy format is used for the text of the date command in connectTyping.
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_date->setCalendarPopup(true);
    m_organiser = pickList(QStringLiteral("OrgN"), details);
    m_setter = pickList(QStringLiteral("Setter"), details);
    m_club = pickList(QStringLiteral("ClubN"), details);
    m_eventType = new QComboBox(details);
    m_eventType->setObjectName(QStringLiteral("EvTypSel"));
    // The combo's index is the event type: chosenEventType returns currentIndex and showDetails
    // sets d.eventType as the index, so the order of eventTypes must match.
    m_eventType->addItems(core::EventDetails::eventTypes);
    m_courses = new QSpinBox(details);
    m_courses->setObjectName(QStringLiteral("NumCs"));
    // The range is 1 to 99; QSpinBox clamps a stored numberOfCourses outside it when it is shown.
    m_courses->setRange(1, 99);
    m_score = new QCheckBox(QStringLiteral("Score Event"), details);
    m_score->setObjectName(QStringLiteral("ScoreIndik"));
    m_comment = new QPlainTextEdit(details);
    m_comment->setObjectName(QStringLiteral("Comment"));
    m_comment->setMaximumHeight(90);
}

QGroupBox *EventDetailsPage::startBeepBox()
{
    auto *beepBox = new QGroupBox(QStringLiteral("Start Beep Options"), this);
    beepBox->setObjectName(QStringLiteral("BeepOpts"));
    m_beepOptions = new QButtonGroup(beepBox);
    auto *beepLayout = new QVBoxLayout(beepBox);
    // Each radio button's id in the group is its index in startSignals; idClicked sends that id,
    // and showDetails ticks the button whose id is d.startSignal.
    for (int i = 0; i < core::EventDetails::startSignals.size(); ++i) {
        auto *option = new QRadioButton(core::EventDetails::startSignals[i], beepBox);
        m_beepOptions->addButton(option, i);
        beepLayout->addWidget(option);
    }
    // Hidden until showSoundWarning is given a non-empty text.
    m_soundWarning = new QLabel(beepBox);
    m_soundWarning->setObjectName(QStringLiteral("BeepWarning"));
    m_soundWarning->setWordWrap(true);
    m_soundWarning->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    m_soundWarning->hide();
    beepLayout->addWidget(m_soundWarning);
    return beepBox;
}

void EventDetailsPage::showSoundWarning(const QString &warning)
{
    m_soundWarning->setText(warning);
    // An empty warning hides the label again; a non-empty one shows it with that text.
    m_soundWarning->setVisible(!warning.isEmpty());
}

QFormLayout *EventDetailsPage::form(TDezi5Frm *window)
{
    // createFields and startBeepBox must run first, since the rows and connectTyping use the
    // widgets they create.
    createFields();
    QGroupBox *beepBox = startBeepBox();

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Event Name: "), m_eventName);
    form->addRow(QStringLiteral("Event Map: "), m_map);
    form->addRow(QStringLiteral("Event Date: "), m_date);
    QToolButton *addOrganiser = plusButton(QStringLiteral("AddP1Btn"), this);
    connect(addOrganiser, &QToolButton::clicked, window, &TDezi5Frm::AddP1BtnClick);
    QToolButton *addSetter = plusButton(QStringLiteral("AddP2Btn"), this);
    connect(addSetter, &QToolButton::clicked, window, &TDezi5Frm::AddP2BtnClick);
    form->addRow(QStringLiteral("Organiser: "), withButton(m_organiser, addOrganiser));
    form->addRow(QStringLiteral("Setter: "), withButton(m_setter, addSetter));
    form->addRow(QStringLiteral("Club: "), m_club);
    form->addRow(QStringLiteral("Type of Event: "), m_eventType);
    form->addRow(QStringLiteral("No. of Courses: "), m_courses);
    // Rows with an empty label put the score box and the beep options under the field column.
    form->addRow(QString(), m_score);
    form->addRow(QStringLiteral("Comments:"), m_comment);
    form->addRow(QString(), beepBox);
    connectTyping(window);
    return form;
}

QToolButton *EventDetailsPage::helpButton(TDezi5Frm *window)
{
    auto *help = new QToolButton(this);
    help->setObjectName(QStringLiteral("HelpBtn"));
    // QIcon takes ownership of the engine, whose standard icon is fetched only when the button is
    // first drawn.
    help->setIcon(QIcon(new StyleIconEngine(QStyle::SP_DialogHelpButton)));
    help->setIconSize(QSize(32, 32));
    help->setAutoRaise(true);
    help->setToolTip(QStringLiteral("Help (F1)"));
    help->setAccessibleName(QStringLiteral("Help"));
    connect(help, &QToolButton::clicked, window, &TDezi5Frm::HelpBtnClick);
    return help;
}

QHBoxLayout *EventDetailsPage::buttonRow(TDezi5Frm *window)
{
    auto *buttons = new QHBoxLayout;
    // Each button is made by pageButton, connected to one window handler and added in order.
    const auto addButton = [window, buttons](const char *name, const char *caption, void (TDezi5Frm::*handler)()) {
        QPushButton *button = pageButton(QLatin1String(name), QLatin1String(caption));
        connect(button, &QPushButton::clicked, window, handler);
        buttons->addWidget(button);
    };
    addButton("StartBtn", "Start Event", &TDezi5Frm::StartBtnClick);
    addButton("PreBtn", "Read Pre-Entries", &TDezi5Frm::PreBtnClick);
    addButton("RestoreBtn", "Restore Backup", &TDezi5Frm::RestoreBtnClick);
    addButton("LoadSupBtn", "Load a Setup", &TDezi5Frm::LoadSupBtnClick);
    addButton("SaveSupBtn", "Save this Setup", &TDezi5Frm::SaveSupBtnClick);
    addButton("ShareBtn", "Share Event", &TDezi5Frm::ShareBtnClick);
    // The stretch pushes Quit to the right end of the row.
    buttons->addStretch(1);
    addButton("AdvGlowButton1", "Quit", &TDezi5Frm::ExitBtnClick);
    return buttons;
}

// The form on the left, the course table with the help button on the right, the buttons below.
void EventDetailsPage::layOut(QWidget *details, QFormLayout *form, QToolButton *help, QHBoxLayout *buttons)
{
    auto *courseSide = new QVBoxLayout;
    auto *helpRow = new QHBoxLayout;
    helpRow->addWidget(new QLabel(QStringLiteral("Courses"), details));
    helpRow->addStretch(1);
    helpRow->addWidget(help);
    courseSide->addLayout(helpRow);
    // The course table takes the spare height of its column; the live panel sits below it at its
    // own size.
    courseSide->addWidget(m_courseTable, 1);
    courseSide->addWidget(m_livePanel);

    auto *formColumn = new QVBoxLayout;
    formColumn->addLayout(form);
    // The stretch keeps the form at the top when the page is taller than the form.
    formColumn->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(formColumn);
    // The course side takes the spare width; the form column keeps its own.
    columns->addLayout(courseSide, 1);
    auto *detailsLayout = new QVBoxLayout(details);
    detailsLayout->addLayout(columns, 1);
    detailsLayout->addLayout(buttons);
}

// Each text field typed into is one command of the history, however many letters it takes: every
// keystroke is a command with the field's whole new text.
void EventDetailsPage::connectTyping(TDezi5Frm *window)
{
    // Builds a fieldTyped command from the field's name and its whole text and hands it to the
    // session.
    const auto typeInto = [this](const QString &field, const QString &text) {
        m_session.typeInto(setup::fieldTyped(field, text));
    };
    // Connects one pick list's edit text; the field name is captured by value for each list.
    const auto typedInto = [this, typeInto](QComboBox *box, const QString &field) {
        connect(box, &QComboBox::editTextChanged, this,
                [typeInto, field](const QString &text) { typeInto(field, text); });
    };
    typedInto(m_eventName, QStringLiteral("Event Name"));
    typedInto(m_map, QStringLiteral("Event Map"));
    typedInto(m_organiser, QStringLiteral("Organiser"));
    typedInto(m_setter, QStringLiteral("Setter"));
    typedInto(m_club, QStringLiteral("Club"));
    connect(m_date, &QDateEdit::dateChanged, this, [typeInto](QDate date) {
        typeInto(QStringLiteral("Event Date"), date.toString(QStringLiteral("dd/MM/yyyy")));
    });
    // Organiser also calls OrgNExit when its line edit finishes editing, as well as sending its
    // typing commands.
    connect(m_organiser->lineEdit(), &QLineEdit::editingFinished, window, &TDezi5Frm::OrgNExit);
    // The event type, course count and comment go to the window's handlers rather than through
    // typeInto.
    connect(m_eventType, &QComboBox::currentIndexChanged, window, &TDezi5Frm::EvTypSelExit);
    connect(m_courses, &QSpinBox::valueChanged, window, &TDezi5Frm::NumCsChange);
    connect(m_score, &QCheckBox::toggled, this, [typeInto](bool checked) {
        typeInto(QStringLiteral("Score"), checked ? QStringLiteral("ticked") : QStringLiteral("cleared"));
    });
    connect(m_comment, &QPlainTextEdit::textChanged, window, &TDezi5Frm::CommentChange);
    // value(id) gives an empty string for an id outside startSignals.
    connect(m_beepOptions, &QButtonGroup::idClicked, this,
            [typeInto](int id) { typeInto(QStringLiteral("Start Beep"), core::EventDetails::startSignals.value(id)); });
}

int EventDetailsPage::chosenEventType() const
{
    // An index into eventTypes, in the same order in which createFields added them.
    return m_eventType->currentIndex();
}

QString EventDetailsPage::commentText() const
{
    // The comment is one text with line breaks; showDetails makes the shown text by joining
    // d.comments with newlines.
    return m_comment->toPlainText();
}

// A START or FINISH changes counters, not the details: the page shows again only what a change
// named, so that the pick lists are not filled anew at every press.
void EventDetailsPage::show(const event::Changes &changes)
{
    // The details fields whose change calls for showDetails; each is tested with touchesField.
    static const char *const detailFields[] = {"eventName",  "map",      "date",       "organiser",
                                               "setter",     "club",     "eventType",  "numberOfCourses",
                                               "scoreEvent", "comments", "startSignal"};
    // showDetails refreshes the course table too, so the else branch refreshes it only when no
    // detail changed.
    if (std::any_of(std::begin(detailFields), std::end(detailFields),
                    [&changes](const char *field) { return changes.touchesField(field); }))
        showDetails();
    else if (changes.touches(m_session.event().courseTable))
        m_courseTable->refresh();
    // This test is separate from both branches above, since one change may name details and pick
    // lists together.
    if (changes.touchesField("pickLists."))
        showPickLists();
}

void EventDetailsPage::showDetails()
{
    // Every widget is written with its signals blocked, or through setEditText, so that showing
    // the stored details sends no command or handler call back.
    const core::EventDetails &d = m_session.event().details;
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
    // setChecked does not emit idClicked, which fires only on a click, so no blocker is needed;
    // for an id outside the group, button returns null and the ticked option stays as it was.
    if (QAbstractButton *signal = m_beepOptions->button(d.startSignal))
        signal->setChecked(true);
    const QString comments = d.comments.join(u'\n');
    // An equal text is not set again, since setPlainText would reset the cursor while the operator
    // types.
    if (m_comment->toPlainText() != comments) {
        const QSignalBlocker commentBlocker(m_comment);
        m_comment->setPlainText(comments);
    }
    m_courseTable->refresh();
}

void EventDetailsPage::showPickLists()
{
    // fillPickList keeps each field's text while its items are replaced.
    const core::PickLists &lists = m_session.screen().pickLists;
    fillPickList(m_eventName, lists.eventNames);
    fillPickList(m_map, lists.maps);
    fillPickList(m_organiser, lists.organisers);
    fillPickList(m_setter, lists.setters);
    fillPickList(m_club, lists.clubs);
}
