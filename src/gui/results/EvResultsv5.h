#pragma once

#include <QDialog>

// The results window: the results table and the three outputs built from it.
class TResv5Frm : public QDialog
{
    Q_OBJECT

public:
    explicit TResv5Frm(QWidget *parent = nullptr);
};
