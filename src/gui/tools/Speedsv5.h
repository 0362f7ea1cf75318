#pragma once

#include <QDialog>

// The speeds window: the confirmed finishers with speed and pace, fastest first.
class TPerForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPerForm(QWidget *parent = nullptr);
};
