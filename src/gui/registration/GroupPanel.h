#pragma once

#include <QFrame>

class CheckedDropDown;

// The group panel of the Entered page: "Set as Group" shows it, its OK forms the group.
class GroupPanel : public QFrame
{
    Q_OBJECT

public:
    explicit GroupPanel(QWidget *parent = nullptr);

    CheckedDropDown *list() const { return m_list; }

signals:
    void okClicked();

private:
    CheckedDropDown *m_list;
};
