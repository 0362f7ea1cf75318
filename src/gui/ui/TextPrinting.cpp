#include "TextPrinting.h"

#include "engine/core/Prompter.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPageLayout>
#include <QPrinter>
#include <QTextDocument>

void printPlainText(const core::PrintRequest &request, QPrinter &printer)
{
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    QTextDocument document;
    document.setDefaultFont(QFont(request.fontFamily, request.pointSize));
    document.setPlainText(request.text);
    // Laid out on the printer's own page, the document is printed as it stands, page by page.
    document.documentLayout()->setPaintDevice(&printer);
    document.setDocumentMargin(0);
    document.setPageSize(printer.pageRect(QPrinter::DevicePixel).size());
    document.print(&printer);
}
