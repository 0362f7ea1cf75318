/*
 * Asks the operator where an output goes and writes it there in one piece. askResultFile offers
 * the four output types through the Prompter's save dialog and completes a bare name with an
 * extension. saveResultFile hands a QSaveFile to the caller's writer, so the old file is replaced
 * only when every step succeeds, and it reports any failure through the same Prompter.
 */
#include "ResultFiles.h"

#include "engine/core/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace results {

const QStringList &resultFileFilters()
{
    static const QStringList filters{
        QStringLiteral("Text File (*.TXT *.txt)"), QStringLiteral("Comma Delimited Text (*.CSV *.csv)"),
        QStringLiteral("XML text file (*.XML *.xml)"), QStringLiteral("HTML page (*.HTML *.html)")};
    return filters;
}

QString askResultFile(const QString &directory, const QString &proposed, int filter, const QString &extension,
                      core::Prompter &prompter)
{
    core::FileDialogRequest request;
    request.title = QStringLiteral("Save Output");
    request.directory = directory;
    request.fileName = proposed;
    request.filters = resultFileFilters();
    request.selectedFilter = filter;
    // An empty path means the dialog was cancelled and is passed on as it is. "Week3" with
    // extension "csv" becomes "Week3.csv", while "Week3.txt" or "a.b" keep their own suffix.
    QString path = prompter.saveFile(request);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u'.' + extension;
    return path;
}

bool saveResultFile(const QString &path, const std::function<bool(QIODevice &)> &write, core::Prompter &prompter)
{
    QSaveFile file(path);
    // The writer runs only once open has succeeded. The error text is taken here so that an open
    // or write failure is reported with its own reason; commit's reason replaces it below.
    bool written = file.open(QIODevice::WriteOnly) && write(file);
    QString error = file.errorString();
    if (written) {
        written = file.commit();
        error = file.errorString();
    } else {
        // Discards the temporary file, so the file at path stays as it was.
        file.cancelWriting();
    }
    if (!written)
        prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"),
                           QStringLiteral("Unable to write to %1;%2").arg(QDir::toNativeSeparators(path), error),
                           QStringLiteral("OK"));
    return written;
}

} // namespace results
