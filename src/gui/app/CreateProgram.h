#pragma once

#include <QString>

#include <memory>

namespace core {
class Prompter;
}
class TDezi5Frm;

// The program's start-up on a directory of the caller's choice: the main window, which reads the
// configuration there, then the member name list; the secondary windows are built when first
// used. When the
// configuration file is missing the operator has been told, and the window's startedUp() is
// false: the program ends without showing it. prompter, when given, answers every question
// instead of real dialogs.
std::unique_ptr<TDezi5Frm> createProgram(const QString &programDir, core::Prompter *prompter = nullptr);
