#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;
namespace core {
class Prompter;
}

namespace results {

// Choosing and writing the result files, for every output alike.

// The file types of the save dialogs: text, comma-delimited, XML and HTML, in that order.
const QStringList &resultFileFilters();

// Asks where to save an output, starting from the proposed name in the result-files directory;
// a name given without an extension gets the type's. Empty when the operator cancelled.
QString askResultFile(const QString &directory, const QString &proposed, int filter, const QString &extension,
                      core::Prompter &prompter);

// Replaces the file with what write puts on the device, or leaves it as it was. On failure the
// operator is told the file and the reason, and the answer is false.
bool saveResultFile(const QString &path, const std::function<bool(QIODevice &)> &write, core::Prompter &prompter);

} // namespace results
