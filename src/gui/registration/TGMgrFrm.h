#pragma once

#include <QDialog>

// The group manager window. No operation of the program opens it.
class TGMgrFrm : public QDialog
{
    Q_OBJECT

public:
    // Used by the tests, which check its controls.
    explicit TGMgrFrm(QWidget *parent = nullptr);
};
