#pragma once

#include "engine/core/Grid.h"

#include <QDialog>

namespace core {
struct Event;
}
class GridView;

// The speeds window: the confirmed finishers with speed and pace, fastest first. Its table is
// made anew for each showing.
class TPerForm : public QDialog
{
    Q_OBJECT

public:
    // Used by the main window's "How Fast are they" and the tests.
    explicit TPerForm(QWidget *parent = nullptr);

    // "How Fast are they": the speeds of the Finished table as it is now, shown until the window
    // is closed.
    void showFor(const core::Event &event);

private slots:
    void CloseBtnClick();

private:
    core::Grid m_table;
    GridView *m_view;
};
