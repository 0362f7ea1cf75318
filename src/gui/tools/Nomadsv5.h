#pragma once

#include <QDialog>

// The who-is-out window: per course, who has started and not finished.
class TStillOutFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TStillOutFrm(QWidget *parent = nullptr);
};
