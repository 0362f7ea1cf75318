#pragma once

#include <QString>

// Checks an XML file against the IOF XML 3.0 schema the project carries, with xmllint; fails the
// running test with xmllint's words when the file does not validate.
void validateAgainstIofSchema(const QString &path);
