// The print module's one way in: the program finds this function by its name when something is
// first printed.

#include "PrintModule.h"
#include "TextPrinting.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

bool printText(const core::PrintRequest &request, QWidget *parent)
{
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printPlainText(request, printer);
    return printer.printerState() != QPrinter::Error;
}

const PrintModule module{printText};

} // namespace

extern "C" Q_DECL_EXPORT const PrintModule *quillfenPrintModule()
{
    return &module;
}
