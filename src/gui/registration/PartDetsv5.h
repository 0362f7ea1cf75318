#pragma once

#include <QDialog>

// The Add Entrant dialog: registers one participant or a group and hands them to the main window.
class TEntryv5Frm : public QDialog
{
    Q_OBJECT

public:
    explicit TEntryv5Frm(QWidget *parent = nullptr);
};
