/*
 * Sets up the speeds dialog as a named, titled, modal window.
 */
#include "Speedsv5.h"

TPerForm::TPerForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TPerForm"));
    setWindowTitle(QStringLiteral("See How They Run...."));
    setModal(true);
}
