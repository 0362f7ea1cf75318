/*
 * Carries out the engine's prompts with Qt, each dialog modal over the window given at
 * construction. Message and input prompts go to the program's own dialogs, and both file prompts
 * share one QFileDialog helper. Printing goes to the print module, which is loaded only when
 * something is first printed. Problems the operator should hear of, such as a missing print module
 * or a path nothing opens, are shown in a plain notice box.
 */
#include "QtPrompter.h"

#include "InputDialog.h"
#include "ModuleLoader.h"
#include "MsgDialog.h"
#include "PrintModule.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace {

// Returns the chosen path, or an empty string when the dialog is cancelled. An open dialog accepts
// only an existing file; a save dialog accepts any name.
QString chooseFile(QWidget *parent, const core::FileDialogRequest &request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.title, request.directory);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        // If selectedFilter is out of range, the first filter is selected.
        dialog.selectNameFilter(request.filters.value(request.selectedFilter, request.filters.front()));
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

} // namespace

QChar QtPrompter::msgDialog(const QString &caption, const QString &kind, const QString &message, const QString &buttons)
{
    return MsgDialog::ask(m_parent, caption, kind, message, buttons);
}

bool QtPrompter::inputDialog(const QString &caption, const QString &kind, const QString &prompt, QString &value)
{
    return InputDialog::ask(m_parent, caption, kind, prompt, value);
}

void QtPrompter::notice(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, m_parent);
    box.setObjectName(QStringLiteral("Notice"));
    box.exec();
}

QString QtPrompter::openFile(const core::FileDialogRequest &request)
{
    return chooseFile(m_parent, request, QFileDialog::AcceptOpen);
}

QString QtPrompter::saveFile(const core::FileDialogRequest &request)
{
    return chooseFile(m_parent, request, QFileDialog::AcceptSave);
}

bool QtPrompter::printText(const core::PrintRequest &request)
{
    QString error;
    // Once loaded, the module is kept for the run. After a failure, the next print tries to load
    // it again.
    const PrintModule *module = moduleTable<PrintModule>("quillfen_print", printModuleEntry, error);
    if (!module) {
        notice(QStringLiteral("Nothing can be printed: the program's print module cannot be loaded. ") + error);
        return false;
    }
    return module->printText(request, m_parent);
}

QString QtPrompter::clipboardText()
{
    return QApplication::clipboard()->text();
}

void QtPrompter::setClipboardText(const QString &text)
{
    QApplication::clipboard()->setText(text);
}

void QtPrompter::openLocation(const QString &path)
{
    // openUrl reports failure, for instance when no program handles the file, and the operator is
    // told rather than left waiting.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        notice(QStringLiteral("Nothing on this computer opens ") + QDir::toNativeSeparators(path));
}
