#pragma once

namespace core {
struct PrintRequest;
}
class QPrinter;

// Prints plain text on the printer's whole page: no margin and no page numbers. A document
// printed without a page size of its own would get a margin of 2 cm and a number on every page.
void printPlainText(const core::PrintRequest &request, QPrinter &printer);
