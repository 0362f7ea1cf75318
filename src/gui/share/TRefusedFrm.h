#pragma once

#include "engine/share/Sharing.h"

#include <QDialog>

#include <vector>

class QTreeWidget;

// "Refused Commands": the commands of the shared event that no longer fitted once the log's order
// was known, each with where and when it was made, whom it named and why it was refused. It lives
// for the whole run.
class TRefusedFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TRefusedFrm(QWidget *parent = nullptr);

    // Lists the refusals, the latest last, and brings the window to the front.
    void showRefusals(const std::vector<share::Refusal> &refusals);

private:
    QTreeWidget *m_table;
};
