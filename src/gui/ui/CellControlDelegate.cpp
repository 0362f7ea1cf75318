#include "CellControlDelegate.h"

#include "GridModel.h"
#include "WideListComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>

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

// The controls whose pictures are kept.
enum ControlFace { ButtonFace, CheckBoxFace };

qreal pixelRatioOf(const QPainter *painter)
{
    return painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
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
    if (hasButton(index))
        paintButton(painter, option, index);
    else if (hasCheckBox(index))
        paintCheckBox(painter, option, index);
    else
        paintText(painter, option, index);
    paintGridLines(painter, option);
}

// The lines between cells, in the gap a table view with its grid shown leaves beside and below
// each cell (its own lines are switched off: it strokes each as a wide pen across the whole view,
// which cost a quarter of a repaint; these are filled rectangles).
void CellControlDelegate::paintGridLines(QPainter *painter, const QStyleOptionViewItem &option) const
{
    const auto *table = qobject_cast<const QTableView *>(option.widget);
    if (!table || !table->showGrid() || table->gridStyle() != Qt::NoPen)
        return;
    const QColor colour =
        QColor::fromRgba(QRgb(table->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, table)));
    const QRect &cell = option.rect;
    painter->fillRect(QRect(cell.right() + 1, cell.top(), 1, cell.height() + 1), colour);
    painter->fillRect(QRect(cell.left(), cell.bottom() + 1, cell.width(), 1), colour);
}

// A button is drawn by the style once for each look (caption, size, colour, state) and then
// copied.
void CellControlDelegate::paintButton(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const QVariant colour = index.data(GridModel::ButtonColourRole);

    // The cell behind the button takes the cell colour; the button's own face keeps its style.
    if (colour.isValid())
        painter->fillRect(option.rect, colour.value<QColor>());
    else if (const QVariant background = index.data(Qt::BackgroundRole); background.isValid())
        painter->fillRect(option.rect, background.value<QBrush>());

    QStyleOptionButton button;
    const QRect rect = buttonRect(option, index);
    button.rect = QRect(QPoint(0, 0), rect.size());
    button.text = index.data(GridModel::ButtonCaptionRole).toString();
    button.state = option.state | QStyle::State_Raised;
    button.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    button.palette = option.palette;
    if (colour.isValid())
        button.palette.setColor(QPalette::Button, colour.value<QColor>());
    button.fontMetrics = option.fontMetrics;

    // A palette given a colour is a new palette each time: the colour stands in the look instead.
    const ControlFaces::Look look{ButtonFace,
                                  button.text,
                                  rect.size(),
                                  int(button.state),
                                  0,
                                  option.palette.cacheKey(),
                                  colour.isValid() ? colour.value<QColor>().rgba() : 0,
                                  pixelRatioOf(painter)};
    const QPixmap &face = m_faces.face(look, option.font, [&](QPainter &facePainter) {
        style->drawControl(QStyle::CE_PushButton, &button, &facePainter, widget);
    });
    painter->drawPixmap(rect.topLeft(), face);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.rect = rect.adjusted(3, 3, -3, -3);
        focus.palette = option.palette;
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

// A check box cell as the style paints it (background, box, focus frame), drawn once for each
// look and then copied as buttons are; a background other than one colour is painted each time.
void CellControlDelegate::paintCheckBox(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const Qt::BrushStyle background = opt.backgroundBrush.style();
    if ((background != Qt::NoBrush && background != Qt::SolidPattern) || !opt.text.isEmpty() || !opt.icon.isNull()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const ControlFaces::Look look{CheckBoxFace,
                                  {},
                                  opt.rect.size(),
                                  int(opt.state),
                                  int(opt.checkState) | int(opt.direction) << 2 | int(opt.displayAlignment) << 4,
                                  opt.palette.cacheKey(),
                                  background == Qt::NoBrush ? 0 : opt.backgroundBrush.color().rgba(),
                                  pixelRatioOf(painter)};
    const QPixmap &face = m_faces.face(look, opt.font, [&](QPainter &facePainter) {
        QStyleOptionViewItem atOrigin = opt;
        atOrigin.rect.moveTo(0, 0);
        style->drawControl(QStyle::CE_ItemViewItem, &atOrigin, &facePainter, widget);
    });
    painter->drawPixmap(opt.rect.topLeft(), face);
}

// A text cell as the style paints it (background, selection, text cut short with an ellipsis
// where it does not fit, focus frame), with each text laid out once and then only drawn: laying
// a text out again at every paint cost most of a repaint.
void CellControlDelegate::paintText(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    if (m_panels.painted(style, opt))
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    if (!opt.text.isEmpty() && textRect.width() > 0) {
        const QStaticText &laidOut = m_texts.laidOut(opt.text, opt.font, textRect.width());
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                                : QPalette::Inactive;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                      : QPalette::Text));
        painter->setClipRect(textRect, Qt::IntersectClip);
        const QRect at = QStyle::alignedRect(opt.direction, opt.displayAlignment, laidOut.size().toSize(), textRect);
        painter->drawStaticText(at.topLeft(), laidOut);
        painter->restore();
    }

    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor =
            opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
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

    auto *combo = new WideListComboBox(parent);
    const QStringList items = gridModelOf(index)->grid().columnItems(index.column());
    combo->addItems(items);
    combo->setEditable(true);
    if (editor == core::CellEditor::FixedList) {
        // A fixed list is found by typing too: the first letters, in any case, complete the first
        // item in the list's order that begins with them, and Enter takes it. The list itself
        // keeps its order for the mouse, and takes nothing that is not one of its items.
        combo->setInsertPolicy(QComboBox::NoInsert);
        auto *completer = new QCompleter(items, combo);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::InlineCompletion);
        combo->setCompleter(completer);
    }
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
    if (editorOf(index) == core::CellEditor::FixedList)
        combo->setCurrentIndex(combo->findText(text));
    else
        combo->setEditText(text);
}

void CellControlDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (editorOf(index) != core::CellEditor::FixedList) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    // A fixed list takes only its own items: the one typed whole, in any case, or the only one
    // that begins with what was typed. Anything else leaves the cell as it was.
    const QString typed = combo->currentText();
    if (typed.isEmpty())
        return;
    QStringList beginning;
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        if (item.compare(typed, Qt::CaseInsensitive) == 0) {
            beginning = QStringList{item};
            break;
        }
        if (item.startsWith(typed, Qt::CaseInsensitive))
            beginning << item;
    }
    if (beginning.size() == 1)
        model->setData(index, beginning.front(), Qt::EditRole);
}

void CellControlDelegate::commitAndCloseEditor()
{
    auto *combo = qobject_cast<QComboBox *>(sender());
    // Opening the list of a drop-down that takes typed text takes the focus from its text, and
    // the drop-down then reports its text, when it names another item of the list, as picked: a
    // pick made while the list is opening is no pick. A real one comes once the list has closed.
    if (!combo || combo->view()->isVisible())
        return;
    emit commitData(combo);
    emit closeEditor(combo);
}
