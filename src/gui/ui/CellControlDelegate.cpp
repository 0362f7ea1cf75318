#include "CellControlDelegate.h"

#include "GridModel.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

const GridModel *gridModelOf(const QModelIndex &index)
{
    return qobject_cast<const GridModel *>(index.model());
}

core::CellEditor editorOf(const QModelIndex &index)
{
    const GridModel *model = gridModelOf(index);
    return model ? model->grid().columnEditor(index.column()) : core::CellEditor::Text;
}

bool hasButton(const QModelIndex &index)
{
    return index.data(GridModel::ButtonCaptionRole).isValid();
}

bool hasCheckBox(const QModelIndex &index)
{
    return index.data(Qt::CheckStateRole).isValid();
}

bool isActivationKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Space || key == Qt::Key_Select;
}

} // namespace

QRect CellControlDelegate::buttonRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize size = index.data(GridModel::ButtonSizeRole).toSize().boundedTo(option.rect.size());
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(option.rect.center());
    return rect;
}

QRect CellControlDelegate::checkRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
}

QRect CellControlDelegate::controlRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (hasButton(index))
        return buttonRect(option, index);
    return hasCheckBox(index) ? checkRect(option, index) : QRect();
}

void CellControlDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!hasButton(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const QVariant colour = index.data(GridModel::ButtonColourRole);

    // The cell behind the button takes the cell colour; the button's own face keeps its style.
    if (colour.isValid())
        painter->fillRect(option.rect, colour.value<QColor>());
    else if (const QVariant background = index.data(Qt::BackgroundRole); background.isValid())
        painter->fillRect(option.rect, background.value<QBrush>());

    QStyleOptionButton button;
    button.rect = buttonRect(option, index);
    button.text = index.data(GridModel::ButtonCaptionRole).toString();
    button.state = option.state | QStyle::State_Raised;
    button.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    button.palette = option.palette;
    if (colour.isValid())
        button.palette.setColor(QPalette::Button, colour.value<QColor>());
    button.fontMetrics = option.fontMetrics;
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.rect = button.rect.adjusted(3, 3, -3, -3);
        focus.palette = option.palette;
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

bool CellControlDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    const bool button = hasButton(index);
    const bool check = !button && hasCheckBox(index);
    auto *gridModel = qobject_cast<GridModel *>(model);
    if ((!button && !check) || !gridModel)
        return QStyledItemDelegate::editorEvent(event, model, option, index);

    bool activate = isActivationKey(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !controlRect(option, index).contains(mouse->position().toPoint()))
            return false;
        // Press and double click are taken here so that they open no editor; the release acts.
        if (event->type() != QEvent::MouseButtonRelease)
            return true;
        activate = true;
        break;
    }
    default:
        break;
    }
    if (!activate)
        return false;

    const int column = index.column();
    const int row = gridModel->gridRow(index);
    if (button) {
        emit buttonClicked(column, row);
    } else {
        const bool checked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() != Qt::Checked;
        model->setData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        emit checkBoxToggled(column, row, checked);
    }
    return true;
}

QWidget *CellControlDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    const core::CellEditor editor = editorOf(index);
    if (editor != core::CellEditor::FixedList && editor != core::CellEditor::EditableList)
        return QStyledItemDelegate::createEditor(parent, option, index);

    auto *combo = new QComboBox(parent);
    combo->setEditable(editor == core::CellEditor::EditableList);
    combo->addItems(gridModelOf(index)->grid().columnItems(index.column()));
    // A pick from the list is an answer at once, as the operator expects of a drop-down.
    connect(combo, &QComboBox::activated, this, &CellControlDelegate::commitAndCloseEditor);
    return combo;
}

void CellControlDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString text = index.data(Qt::EditRole).toString();
    const int found = combo->findText(text);
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(found);
}

void CellControlDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // A fixed list takes only its own items: an unpicked list leaves the cell as it was.
    if (!combo->isEditable() && combo->currentIndex() < 0)
        return;
    model->setData(index, combo->currentText(), Qt::EditRole);
}

void CellControlDelegate::commitAndCloseEditor()
{
    if (auto *editor = qobject_cast<QWidget *>(sender())) {
        emit commitData(editor);
        emit closeEditor(editor);
    }
}
