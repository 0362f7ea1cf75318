#pragma once

namespace core {
struct PrintRequest;
}
class QWidget;

// Printing as the program sees it. Qt Print Support lives in a module of its own with the print
// dialog and the text printing, which the program loads only when something is first printed (see
// ModuleLoader.h), so that a start-up loads none of it.
struct PrintModule
{
    // Asks for the printer in the print dialog over the parent, then prints the text there; false
    // when the operator cancelled or the printer failed.
    bool (*printText)(const core::PrintRequest &request, QWidget *parent);
};

// The name of the module's function that gives its PrintModule: extern "C", so that it is found by
// this name.
inline constexpr char printModuleEntry[] = "quillfenPrintModule";
