/*
 * Builds the Event Results dialog as an empty modal window.
 */
#include "EvResultsv5.h"

TResv5Frm::TResv5Frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TResv5Frm"));
    setWindowTitle(QStringLiteral("Event Results"));
    setModal(true);
}
