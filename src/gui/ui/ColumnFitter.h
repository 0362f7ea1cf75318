#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include <vector>

class GridView;

// Lays a participant table's columns out in the room its view has: every other column as wide as
// its heading and what it holds, and the name columns as wide as their longest entry, sharing what
// room is left when that is less. The window keeps its width; nothing hides behind a scroll bar
// that the room could show. Follows the view's size and the table's changes, once per turn of the
// event loop.
class ColumnFitter : public QObject
{
    Q_OBJECT

public:
    ColumnFitter(GridView *view, const QList<int> &nameColumns);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();
    void measureOtherColumns();
    int longestEntryWidth(int column) const;

    GridView *m_view;
    QList<int> m_nameColumns;
    std::vector<int> m_otherWidths; // as wide as they have needed to be
    QTimer m_fitSoon;
};
