/*
 * Lets the user name the shared database and this station, choose Publish or Join, and for Join
 * list the database's events through the injected lister and pick one. updateControls sets which
 * controls are enabled from the current choices and runs again on every edit, role toggle and
 * selection change. Editing the database text empties the event list. The accessors read the
 * controls as they stand, so the caller reads them after the dialog closes. accept keeps the
 * dialog open while share::passwordRefusal finds a reason in the database text.
 */
#include "TShareDlg.h"

#include "engine/share/SettingsFile.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QLineEdit *lineEdit(const QString &objectName, const QString &placeholder, const QString &text, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(placeholder);
    edit->setClearButtonEnabled(true);
    return edit;
}

QRadioButton *roleButton(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(objectName);
    return button;
}

// The event's identity is stored as column 0's user data; eventIdentity reads it back from the
// selected row.
QTreeWidgetItem *eventItem(const share::SharedEvent &event)
{
    auto *item =
        new QTreeWidgetItem(QStringList{event.title, event.date, event.publishedBy,
                                        event.published.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))});
    item->setData(0, Qt::UserRole, event.identity);
    return item;
}

} // namespace

TShareDlg::TShareDlg(const share::Settings &settings, EventLister listEvents, QWidget *parent)
    : QDialog(parent), m_listEvents(std::move(listEvents))
{
    setObjectName(QStringLiteral("TShareDlg"));
    setWindowTitle(QStringLiteral("Share Event"));
    setModal(true);

    // The placeholder shows both accepted forms of the connection text, a keyword string or a URI.
    m_database = lineEdit(QStringLiteral("ShareDatabase"),
                          QStringLiteral("host=server dbname=event user=name, or postgresql://name@server/event"),
                          settings.database, this);
    m_database->setToolTip(QStringLiteral("A password belongs in ~/.pgpass, never here"));
    m_station =
        lineEdit(QStringLiteral("ShareStation"), QStringLiteral("Finish, Registration, ..."), settings.station, this);
    m_publish = roleButton(QStringLiteral("SharePublish"), QStringLiteral("Publish"), this);
    m_publish->setToolTip(QStringLiteral("Put this station's event into the database for the others to join"));
    m_join = roleButton(QStringLiteral("ShareJoin"), QStringLiteral("Join"), this);
    m_join->setToolTip(QStringLiteral("Take the event of the database picked below"));
    // Publish is checked at the start, so the event list opens disabled until Join is chosen.
    m_publish->setChecked(true);
    m_list = new QPushButton(QStringLiteral("List Events"), this);
    m_list->setObjectName(QStringLiteral("ShareList"));
    // Not auto-default, so pressing Return never starts a database listing.
    m_list->setAutoDefault(false);
    m_events = new QTreeWidget(this);
    m_events->setObjectName(QStringLiteral("ShareEvents"));
    m_events->setHeaderLabels(
        {QStringLiteral("Event"), QStringLiteral("Date"), QStringLiteral("Published by"), QStringLiteral("Published")});
    m_events->setRootIsDecorated(false);
    m_events->setAllColumnsShowFocus(true);
    m_events->setSelectionMode(QAbstractItemView::SingleSelection);
    m_events->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Column 0 takes the spare width; the other columns are fitted to their contents after each
    // listing.
    m_events->header()->setStretchLastSection(false);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("ShareMessage"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    m_message->hide();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("ShareOK"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Database: "), m_database);
    form->addRow(QStringLiteral("This Station: "), m_station);
    auto *roles = new QHBoxLayout;
    roles->addWidget(m_publish);
    roles->addWidget(m_join);
    roles->addStretch(1);
    roles->addWidget(m_list);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(roles);
    layout->addWidget(m_events, 1);
    layout->addWidget(m_message);
    layout->addWidget(buttons);
    resize(640, 400);

    connect(m_database, &QLineEdit::textChanged, this, &TShareDlg::databaseChanged);
    connect(m_station, &QLineEdit::textChanged, this, &TShareDlg::updateControls);
    connect(m_join, &QRadioButton::toggled, this, &TShareDlg::updateControls);
    connect(m_list, &QPushButton::clicked, this, &TShareDlg::ShareListClick);
    connect(m_events, &QTreeWidget::itemSelectionChanged, this, &TShareDlg::updateControls);
    connect(buttons, &QDialogButtonBox::accepted, this, &TShareDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TShareDlg::reject);
    // Sets the enabled states once for the opening settings, since no signal has fired yet.
    updateControls();
}

share::Settings TShareDlg::settings() const
{
    // Both texts are trimmed, so surrounding spaces neither count as a name nor reach the
    // database.
    return {m_database->text().trimmed(), m_station->text().trimmed()};
}

share::Role TShareDlg::role() const
{
    return m_join->isChecked() ? share::Role::Join : share::Role::Publish;
}

QString TShareDlg::eventIdentity() const
{
    const QList<QTreeWidgetItem *> picked = m_events->selectedItems();
    // Gives the identity only for Join with a row picked; a row still selected after switching
    // back to Publish yields an empty string. With single selection, front() is the only pick.
    return role() == share::Role::Join && !picked.isEmpty() ? picked.front()->data(0, Qt::UserRole).toString()
                                                            : QString();
}

void TShareDlg::accept()
{
    // The untrimmed text is checked. An empty refusal lets the dialog close; otherwise the reason
    // is shown, focus returns to the database box and the dialog stays open.
    const QString refusal = share::passwordRefusal(m_database->text());
    if (!refusal.isEmpty()) {
        showMessage(refusal);
        m_database->setFocus();
        return;
    }
    QDialog::accept();
}

void TShareDlg::ShareListClick()
{
    // The old rows and message are cleared first, so a failed listing leaves nothing from an
    // earlier database.
    m_events->clear();
    showMessage({});
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The lister gets the trimmed database text; on failure it returns no list and fills error.
    const std::optional<std::vector<share::SharedEvent>> events = m_listEvents(settings().database, error);
    // The cursor is restored before either outcome is handled, so it never stays a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!events) {
        showMessage(error);
        return;
    }
    // An empty list is not an error: the message explains it, and OK stays disabled for Join
    // because nothing can be picked.
    if (events->empty())
        showMessage(QStringLiteral("The database holds no event yet: one station publishes it first."));
    for (const share::SharedEvent &event : *events)
        m_events->addTopLevelItem(eventItem(event));
    for (int column = 1; column < m_events->columnCount(); ++column)
        m_events->resizeColumnToContents(column);
    // A single event is picked at once, so OK can be enabled without a click; with two or more the
    // user must choose.
    if (m_events->topLevelItemCount() == 1)
        m_events->setCurrentItem(m_events->topLevelItem(0));
    updateControls();
}

// The events listed were another database's.
void TShareDlg::databaseChanged()
{
    // Clearing also drops any pick, so for Join the OK button stays disabled until the new
    // database has been listed and an event chosen.
    m_events->clear();
    updateControls();
}

void TShareDlg::updateControls()
{
    const bool joining = m_join->isChecked();
    m_events->setEnabled(joining);
    // List Events needs Join, a lister that was supplied (an empty std::function tests false), and
    // non-blank database text.
    m_list->setEnabled(joining && m_listEvents && !m_database->text().trimmed().isEmpty());
    // For example, Publish with both boxes filled enables OK; Join with both filled but no row
    // picked keeps it disabled.
    m_ok->setEnabled(settings().configured() && (!joining || !m_events->selectedItems().isEmpty()));
}

void TShareDlg::showMessage(const QString &message)
{
    m_message->setText(message);
    // An empty message hides the label, so it takes no room in the layout.
    m_message->setVisible(!message.isEmpty());
}
