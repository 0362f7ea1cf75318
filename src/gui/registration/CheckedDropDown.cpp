/*
 * Shows a list of choices as check boxes in a combo box whose popup stays open while entries are
 * ticked, and writes the ticks back into the choices by row identity. setChoices fills the model.
 * Clicks in the popup toggle entries through the event filter and setTicked, the context menu
 * changes every entry through tickAll, and readTicks reads the result out.
 */
#include "CheckedDropDown.h"

#include "engine/core/ScreenState.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMouseEvent>
#include <QSet>
#include <QStandardItemModel>

#include <utility>

namespace {

// Each line carries the identity of its Entered row, so that lines of one name stay apart.
constexpr int RowIdRole = Qt::UserRole;

} // namespace

CheckedDropDown::CheckedDropDown(QWidget *parent) : QComboBox(parent), m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    setMaxVisibleItems(10);
    setMinimumWidth(260);
    view()->viewport()->installEventFilter(this);

    const auto addMenuEntry = [this](const QString &caption, auto act) {
        auto *action = new QAction(caption, this);
        connect(action, &QAction::triggered, this, act);
        this->addAction(action);
    };
    addMenuEntry(QStringLiteral("&Select all"), [this] { tickAll(Qt::Checked); });
    addMenuEntry(QStringLiteral("&Deselect all"), [this] { tickAll(Qt::Unchecked); });
    // With invert set, the given state is ignored and each tickable entry flips, so a ticked and
    // an unticked entry become unticked and ticked.
    addMenuEntry(QStringLiteral("&Invert all"), [this] { tickAll(Qt::Unchecked, true); });
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void CheckedDropDown::setChoices(const std::vector<core::GroupChoice> &choices)
{
    m_model->clear();
    for (const core::GroupChoice &choice : choices) {
        auto *item = new QStandardItem(choice.entry);
        // An entry that cannot be selected gets no flags at all, so it is greyed and cannot be
        // clicked, and setTicked and tickAll pass it by.
        item->setFlags(choice.selectable ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags);
        item->setCheckState(choice.ticked ? Qt::Checked : Qt::Unchecked);
        item->setData(choice.rowId, RowIdRole);
        m_model->appendRow(item);
    }
}

void CheckedDropDown::readTicks(std::vector<core::GroupChoice> &choices) const
{
    QSet<quint64> ticked;
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->item(row)->checkState() == Qt::Checked)
            ticked.insert(m_model->item(row)->data(RowIdRole).toULongLong());
    // Choices are matched by row identity, not position. List ids 7 ticked and 9 unticked against
    // choices 7, 9 and 12 leave only 7 ticked, and a choice the list no longer holds comes out
    // unticked.
    for (core::GroupChoice &choice : choices)
        choice.ticked = choice.selectable && ticked.contains(choice.rowId);
}

void CheckedDropDown::setTicked(int index, bool ticked)
{
    QStandardItem *item = m_model->item(index);
    if (item && (item->flags() & Qt::ItemIsUserCheckable))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void CheckedDropDown::tickAll(Qt::CheckState state, bool invert)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QStandardItem *item = m_model->item(row);
        if (!(item->flags() & Qt::ItemIsUserCheckable))
            continue;
        const bool checked = item->checkState() == Qt::Checked;
        item->setCheckState(invert ? (checked ? Qt::Unchecked : Qt::Checked) : state);
    }
}

bool CheckedDropDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != view()->viewport())
        return QComboBox::eventFilter(watched, event);
    const auto entryAt = [this](QEvent *mouse) {
        return view()->indexAt(static_cast<QMouseEvent *>(mouse)->position().toPoint());
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A persistent index stays tied to its row, and turns invalid if setChoices clears the
        // model before the release, so that release then ticks nothing.
        m_pressed = entryAt(event);
        break;
    case QEvent::MouseButtonRelease: {
        // A click in the open list ticks or unticks the entry and leaves the list open. The press
        // that opens the list lands on the drop-down, and its release on whatever entry the list
        // opened under the pointer: a release without its press in the list ticks nothing.
        const QPersistentModelIndex pressed = std::exchange(m_pressed, QPersistentModelIndex());
        const QModelIndex index = entryAt(event);
        if (QStandardItem *item = m_model->itemFromIndex(index); item && index == pressed)
            setTicked(index.row(), item->checkState() != Qt::Checked);
        // The release is consumed in every case, so it never reaches the list view.
        return true;
    }
    default:
        break;
    }
    return QComboBox::eventFilter(watched, event);
}
