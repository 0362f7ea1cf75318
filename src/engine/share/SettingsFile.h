#pragma once

#include "Sharing.h"

namespace share {

// The [Share] section of the configuration file: Database=, Station= and Event=.

// The settings the configuration file keeps; empty ones when it has no [Share] section.
Settings readSettings(const QString &configFile);

// Why a database text may not be kept in the configuration: it holds a password (password=, or a
// URI's user:password@), which belongs in ~/.pgpass. Empty when it holds none.
QString passwordRefusal(const QString &database);

// Keeps the settings in the configuration file, every other line of it as it was; the file is
// replaced as a whole. False, with the reason, when the database text holds a password (the file
// is then left untouched) or the file cannot be written.
bool writeSettings(const QString &configFile, const Settings &settings, QString &error);

} // namespace share
