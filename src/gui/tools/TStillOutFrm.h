#pragma once

#include "engine/core/Grid.h"

#include <QDialog>

#include <array>

namespace core {
struct Event;
}
class GridView;
class QTabWidget;

// The who-is-out window: per course, who has started and not finished. It lives for the whole
// run; a page whose course is not set this time keeps what it showed before.
class TStillOutFrm : public QDialog
{
    Q_OBJECT

public:
    // Used by the main window's "Who is OUT" and the tests.
    explicit TStillOutFrm(QWidget *parent = nullptr);

    // "Who is OUT": fills the pages with who is out at this moment and shows the window until it
    // is closed. The window does not follow the clock while it is open.
    void showFor(const core::Event &event);

    QTabWidget *pages() const { return m_pages; }

private slots:
    void ExitBtnClick();

private:
    void fill(const core::Event &event);

    std::array<core::Grid, 3> m_tables;
    std::array<GridView *, 3> m_views{};
    QTabWidget *m_pages;
};
