/*
 * Sets up the calculator dialog as modal, with its object name and title.
 */
#include "TimeCalcDlgv5.h"

TTimeDlg::TTimeDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TTimeDlg"));
    setWindowTitle(QStringLiteral("O-Time Calculations"));
    setModal(true);
}
