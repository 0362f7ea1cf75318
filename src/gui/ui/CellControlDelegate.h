#pragma once

#include "CellPanels.h"
#include "ControlFaces.h"
#include "LaidOutTexts.h"

#include <QStyledItemDelegate>

class GridModel;

// Paints the cell buttons and check boxes of a GridModel and turns a click on them, or the
// space key on the current cell, into a call back with the cell's grid (column, row). Opens the
// editor each column asks for: a fixed drop-down, a drop-down that takes typed text, or text.
class CellControlDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // Where a cell's button or check box is drawn; an empty rectangle for a cell without one.
    QRect controlRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;

signals:
    void buttonClicked(int column, int row);
    void checkBoxToggled(int column, int row, bool checked);

private slots:
    void commitAndCloseEditor();

private:
    void paintButton(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintCheckBox(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintText(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintGridLines(QPainter *painter, const QStyleOptionViewItem &option) const;
    QRect buttonRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    QRect checkRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    mutable LaidOutTexts m_texts;
    mutable ControlFaces m_faces;
    mutable CellPanels m_panels;
};
