/*
 * Builds the Add a New Entrant dialog as an empty modal window.
 */
#include "PartDetsv5.h"

TEntryv5Frm::TEntryv5Frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TEntryv5Frm"));
    setWindowTitle(QStringLiteral("Add a New Entrant"));
    setModal(true);
}
