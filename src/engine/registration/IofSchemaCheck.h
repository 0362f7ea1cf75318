#pragma once

#include <QByteArray>
#include <QString>

namespace registration {

// Checks a document against the IOF XML 3.0 schema the program carries. The schema is read once,
// the first time it is needed. The document is read without fetching anything from a network
// and without expanding entities. False, with the first fault and the line it is on, when the
// document is not well-formed XML or does not follow the schema.
bool checkAgainstIofSchema(const QByteArray &document, QString &error);

} // namespace registration
