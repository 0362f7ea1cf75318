/*
 * Runs the Add a New Entrant dialog as a thin view over a registration::EntryForm. Each handler
 * copies the widgets into the form with readForm, lets a registration function decide on the form,
 * the member list and the prompter, then redraws every widget from the form with showForm. The
 * constructor builds the widgets in tab order, lays them out and connects them, and showEvent
 * hands the form to prepareEntryForm at each opening. Where the code sets the group size itself,
 * it blocks the spin box's signals, so only the operator's changes reach GrpMemNumChange.
 */
#include "TEntryv5Frm.h"

#include "engine/core/TextFile.h"
#include "gui/ui/GridView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// These are indexed alike with genderLetters: the combo box shows the words, and the form keeps
// the letter at the same position.
const QStringList genderChoices = {QStringLiteral("Female"), QStringLiteral("Male"),
                                   QStringLiteral("Other/Not Specified")};
const QStringList genderLetters = {QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("O")};

QLineEdit *textBox(const QString &objectName, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    return box;
}

QComboBox *listWithText(const QString &objectName, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setEditable(true);
    // Typed text is never added as an item, so the list only offers the lines it was given.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QPushButton *button(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // Without this, a focused button would become the dialog's default and Return in a field would
    // press it.
    b->setAutoDefault(false);
    return b;
}

// Clearing an editable combo box empties its text, and adding items to an empty one shows the
// first item. So the text is saved first and put back last, and a typed club survives a new club
// list.
void setItemsKeepingText(QComboBox *combo, const QStringList &items)
{
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setEditText(text);
}

} // namespace

TEntryv5Frm::TEntryv5Frm(registration::MemberList &members, core::Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_members(members)
{
    setObjectName(QStringLiteral("TEntryv5Frm"));
    setWindowTitle(QStringLiteral("Add a New Entrant"));
    setModal(true);

    createGroupSizeFields();
    createMemberSearch();
    createEntrantFields();
    createNonMemberPanel();
    createGroupDetails();
    QPushButton *cancel = createClosingButtons();
    auto *status = new QLabel(QStringLiteral("Press ESC key to close this window quickly"), this);
    status->setObjectName(QStringLiteral("StatusBar"));
    layOutDialog(cancel, status);
    connectControls(cancel);

    m_form.memberRow = 1;
    // Fills the search list from the member list; the handlers that pass the members to a
    // registration function fill it again.
    showMembers();
    showForm();
}

void TEntryv5Frm::createGroupSizeFields()
{
    m_groupCheck = new QCheckBox(QStringLiteral("This is a Group Entry"), this);
    m_groupCheck->setObjectName(QStringLiteral("GrpChk"));
    m_groupSizeLabel = new QLabel(QStringLiteral("Number in this Group: "), this);
    m_groupSize = new QSpinBox(this);
    m_groupSize->setObjectName(QStringLiteral("GrpMemNum"));
    // Allows 1 to 999 members; the spin box clamps any value set outside that range.
    m_groupSize->setRange(1, 999);
}

// The search list: the whole member list, found by any part of a line as the operator types;
// beside it the buttons that take the found member over or start a new identity.
void TEntryv5Frm::createMemberSearch()
{
    m_searchModel = new QStringListModel(this);
    m_search = listWithText(QStringLiteral("MemName"), this);
    m_search->setModel(m_searchModel);
    m_search->setMaxVisibleItems(12);
    m_search->lineEdit()->setPlaceholderText(QStringLiteral("Nothing Selected"));
    // Matches anywhere in a line, ignoring case, so typing "mit" offers a line holding "Smith".
    auto *completer = new QCompleter(m_searchModel, m_search);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setMaxVisibleItems(12);
    m_search->setCompleter(completer);
    m_search->setMinimumWidth(380);

    m_takeOver = button(QStringLiteral("YesBtn"), QStringLiteral("OK"), this);
    m_takeOver->setToolTip(QStringLiteral("Click OK to accept selected name"));
    m_newIdentity = button(QStringLiteral("NoBtn"), QStringLiteral("NEW"), this);
    m_newIdentity->setToolTip(QStringLiteral("Click No to create a new identity"));
    // Their Enter events reach this dialog's eventFilter.
    m_takeOver->installEventFilter(this);
    m_newIdentity->installEventFilter(this);
}

void TEntryv5Frm::createEntrantFields()
{
    m_surname = textBox(QStringLiteral("Surname"), this);
    m_firstName = textBox(QStringLiteral("FName"), this);
    m_nonMember = new QCheckBox(QStringLiteral("Non-Member"), this);
    m_nonMember->setObjectName(QStringLiteral("NonMemChk"));
    m_course = listWithText(QStringLiteral("GCourse"), this);
    m_club = listWithText(QStringLiteral("GClub"), this);
    m_gender = new QComboBox(this);
    m_gender->setObjectName(QStringLiteral("Gend"));
    m_gender->addItems(genderChoices);
}

void TEntryv5Frm::createNonMemberPanel()
{
    m_nonMemberPanel = new QGroupBox(QStringLiteral("Non-Member Additional Information"), this);
    m_nonMemberPanel->setObjectName(QStringLiteral("NMPnl"));
    m_yob = textBox(QStringLiteral("NMYOB"), m_nonMemberPanel);
    m_yob->setMaxLength(4);
    // Only digits are accepted, from none to four of them, so an empty year stays acceptable while
    // typing; setMaxLength also stops a fifth character.
    m_yob->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_yob));
    m_postCode = textBox(QStringLiteral("NMPcode"), m_nonMemberPanel);
    auto *panelLayout = new QFormLayout(m_nonMemberPanel);
    panelLayout->addRow(QStringLiteral("YOB: "), m_yob);
    panelLayout->addRow(QStringLiteral("PostCode: "), m_postCode);
}

void TEntryv5Frm::createGroupDetails()
{
    m_groupDetails = new QWidget(this);
    m_groupGrid = new GridView(m_form.groupGrid, m_groupDetails);
    // Cells the operator types go straight back into m_form.groupGrid, so readForm need not copy
    // the grid.
    m_groupGrid->writeTypedCellsInto(m_form.groupGrid);
    m_groupGrid->setObjectName(QStringLiteral("Gdets"));
    m_groupGrid->setMinimumHeight(140);
    auto *groupLayout = new QVBoxLayout(m_groupDetails);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->addWidget(new QLabel(QStringLiteral("Group Details"), m_groupDetails));
    groupLayout->addWidget(m_groupGrid);
}

// Next, OK and Cancel; returns Cancel, which only closes the dialog.
QPushButton *TEntryv5Frm::createClosingButtons()
{
    m_next = button(QStringLiteral("NextMemBtn"), QStringLiteral("Next"), this);
    m_ok = button(QStringLiteral("OKBtn"), QStringLiteral("OK"), this);
    return button(QStringLiteral("CancelBtn"), QStringLiteral("Cancel"), this);
}

void TEntryv5Frm::layOutDialog(QPushButton *cancel, QLabel *status)
{
    // Each layout is built without a parent and is adopted by the dialog's layout when added to it
    // below.
    auto *groupRow = new QHBoxLayout;
    groupRow->addWidget(m_groupCheck);
    groupRow->addStretch(1);
    groupRow->addWidget(m_groupSizeLabel);
    groupRow->addWidget(m_groupSize);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_takeOver);
    searchRow->addWidget(m_newIdentity);
    auto *details = new QFormLayout;
    details->addRow(QStringLiteral("Search the Participant DB: "), searchRow);
    details->addRow(QStringLiteral("Surname: "), m_surname);
    details->addRow(QStringLiteral("First Name: "), m_firstName);
    details->addRow(QString(), m_nonMember);
    details->addRow(QStringLiteral("Course: "), m_course);
    details->addRow(QStringLiteral("Club: "), m_club);
    details->addRow(QStringLiteral("Gender: "), m_gender);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_next);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groupRow);
    layout->addLayout(details);
    layout->addWidget(m_nonMemberPanel);
    layout->addWidget(m_groupDetails);
    layout->addLayout(buttons);
    layout->addWidget(status);
}

void TEntryv5Frm::connectControls(QPushButton *cancel)
{
    connect(m_takeOver, &QPushButton::clicked, this, &TEntryv5Frm::SurNameExit);
    connect(m_newIdentity, &QPushButton::clicked, this, &TEntryv5Frm::NoBtnClick);
    connect(m_ok, &QPushButton::clicked, this, &TEntryv5Frm::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &TEntryv5Frm::CancelBtnClick);
    connect(m_groupCheck, &QCheckBox::clicked, this, &TEntryv5Frm::GrpCheckClick);
    connect(m_groupSize, &QSpinBox::valueChanged, this, &TEntryv5Frm::GrpMemNumChange);
    connect(m_next, &QPushButton::clicked, this, &TEntryv5Frm::NextMemBtnClick);
    // Picking a line in the search list takes it over at once.
    connect(m_search->completer(), qOverload<const QString &>(&QCompleter::activated), this, &TEntryv5Frm::SurNameExit,
            Qt::QueuedConnection);
}

void TEntryv5Frm::setChoices(const QStringList &courses, const QStringList &clubs)
{
    setItemsKeepingText(m_course, courses);
    setItemsKeepingText(m_club, clubs);
}

void TEntryv5Frm::showMembers()
{
    // Replaces the whole search list with the current member lines; the completer filters this
    // same model.
    m_searchModel->setStringList(m_members.items());
}

void TEntryv5Frm::readForm()
{
    // A pasted tab or stray control character would travel into the tables and the list files.
    m_form.searchText = core::withoutControlCharacters(m_search->currentText());
    m_form.surname = core::withoutControlCharacters(m_surname->text());
    m_form.firstName = core::withoutControlCharacters(m_firstName->text());
    m_form.club = core::withoutControlCharacters(m_club->currentText());
    m_form.course = core::withoutControlCharacters(m_course->currentText());
    // The index is -1 when nothing is chosen, which leaves the gender empty; genderLetters.value
    // also gives an empty string for any index past its end.
    const int gender = m_gender->currentIndex();
    m_form.gender = gender >= 0 ? genderLetters.value(gender) : QString();
    m_form.yob = core::withoutControlCharacters(m_yob->text());
    m_form.postCode = core::withoutControlCharacters(m_postCode->text());
    m_form.nonMember = m_nonMember->isChecked();
}

void TEntryv5Frm::showForm()
{
    // Blocks the search box's signals while its text is set, so putting the form's text back emits
    // none of its change signals.
    const QSignalBlocker searchBlocker(m_search);
    m_search->setEditText(m_form.searchText);
    m_surname->setText(m_form.surname);
    m_firstName->setText(m_form.firstName);
    m_club->setEditText(m_form.club);
    m_course->setEditText(m_form.course);
    // A letter not found in genderLetters, including an empty one, gives -1 and leaves no gender
    // chosen.
    m_gender->setCurrentIndex(int(genderLetters.indexOf(m_form.gender)));
    m_yob->setText(m_form.yob);
    m_postCode->setText(m_form.postCode);
    m_nonMember->setChecked(m_form.nonMember);
    m_nonMemberPanel->setVisible(m_form.nonMemberPanelShown);
    m_groupCheck->setChecked(m_form.groupEntry);
    m_groupSizeLabel->setVisible(m_form.groupEntry);
    m_groupSize->setVisible(m_form.groupEntry);
    // Next shows only while a group is being entered and the form's result is still Open.
    m_next->setVisible(m_form.groupEntry && m_form.result == registration::EntryForm::Result::Open);
    m_groupDetails->setVisible(m_form.groupEntry);
    m_ok->setEnabled(m_form.okEnabled);
    m_groupGrid->refresh();
}

void TEntryv5Frm::showEvent(QShowEvent *event)
{
    registration::prepareEntryForm(m_form);
    const QSignalBlocker blocker(m_groupSize);
    // The group size shows 2 at each opening. It is set with the spin box's signals blocked, so
    // GrpMemNumChange does not run and the form's own size is left alone.
    m_groupSize->setValue(2);
    showForm();
    // The details are hidden after showForm whatever the form's group flag says, so the dialog
    // opens without the group grid.
    m_groupDetails->hide();
    m_search->setFocus();
    QDialog::showEvent(event);
}

bool TEntryv5Frm::eventFilter(QObject *watched, QEvent *event)
{
    // Pointing at the search "OK" or at "NEW" gives it the keyboard.
    if (event->type() == QEvent::Enter && (watched == m_takeOver || watched == m_newIdentity))
        static_cast<QWidget *>(watched)->setFocus();
    return QDialog::eventFilter(watched, event);
}

void TEntryv5Frm::SurNameExit()
{
    readForm();
    // When takeSearchChoice declines, nothing is redrawn, so the widgets keep what the operator
    // typed.
    if (registration::takeSearchChoice(m_form, m_prompter)) {
        showForm();
        m_course->setFocus();
    }
}

void TEntryv5Frm::NoBtnClick()
{
    readForm();
    registration::startNewIdentity(m_form);
    showForm();
    m_surname->setFocus();
}

void TEntryv5Frm::OKBtnClick()
{
    readForm();
    const bool closes = registration::acceptEntry(m_form, m_members, m_prompter);
    // The list is refilled whether or not the dialog closes, since acceptEntry is given the member
    // list to change.
    showMembers();
    showForm();
    if (closes)
        accept();
}

void TEntryv5Frm::CancelBtnClick()
{
    readForm();
    registration::cancelEntry(m_form);
    showForm();
    // Calls the base reject, because this class's reject calls CancelBtnClick and calling it here
    // would recurse without end.
    QDialog::reject();
}

void TEntryv5Frm::reject()
{
    // Escape and the window's close both arrive here, so each of those ways out goes through
    // cancelEntry.
    CancelBtnClick();
}

void TEntryv5Frm::GrpCheckClick()
{
    readForm();
    registration::setGroupEntry(m_form, m_groupCheck->isChecked());
    // The signals are blocked so that setting the size the form chose does not run
    // GrpMemNumChange.
    const QSignalBlocker blocker(m_groupSize);
    m_groupSize->setValue(m_form.groupSize);
    showForm();
    m_search->setFocus();
}

void TEntryv5Frm::GrpMemNumChange(int size)
{
    registration::setGroupSize(m_form, size);
    showForm();
    m_search->setFocus();
}

void TEntryv5Frm::NextMemBtnClick()
{
    readForm();
    const bool stored = registration::storeGroupMember(m_form, m_members, m_prompter);
    showMembers();
    showForm();
    // The dialog closes only when the member was stored and the form has reached Ok; otherwise the
    // operator goes on with the next member from the search box.
    if (stored && m_form.result == registration::EntryForm::Result::Ok)
        accept();
    else
        m_search->setFocus();
}
