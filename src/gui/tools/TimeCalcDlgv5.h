#pragma once

#include <QDialog>

// The O-Time calculator: times of day to O-Time and time differences.
class TTimeDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TTimeDlg(QWidget *parent = nullptr);
};
