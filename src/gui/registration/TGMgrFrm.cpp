/*
 * Builds the Manage Groups dialog as an empty modal window.
 */
#include "TGMgrFrm.h"

TGMgrFrm::TGMgrFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TGMgrFrm"));
    setWindowTitle(QStringLiteral("Manage Groups"));
    setModal(true);
}
