/*
 * Sets up the who-is-out dialog as a named, titled, modal window.
 */
#include "Nomadsv5.h"

TStillOutFrm::TStillOutFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TStillOutFrm"));
    setWindowTitle(QStringLiteral("Competitors Still Wandering Around"));
    setModal(true);
}
