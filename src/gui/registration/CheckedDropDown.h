#pragma once

#include <QComboBox>
#include <QPersistentModelIndex>

#include <vector>

namespace core {
struct GroupChoice;
}
class QStandardItemModel;

// A drop-down list of check boxes that stays open while the operator ticks; its own menu ticks
// all, none or the opposite. Entries that cannot be ticked are shown greyed.
class CheckedDropDown : public QComboBox
{
    Q_OBJECT

public:
    explicit CheckedDropDown(QWidget *parent = nullptr);

    void setChoices(const std::vector<core::GroupChoice> &choices);
    // The ticks written back into the choices by row: a choice that can be ticked is ticked when
    // the list shows its row ticked. The list may be older than the choices.
    void readTicks(std::vector<core::GroupChoice> &choices) const;
    void setTicked(int index, bool ticked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tickAll(Qt::CheckState state, bool invert = false);

    QStandardItemModel *m_model;
    QPersistentModelIndex m_pressed; // the entry the last press in the open list was on
};
