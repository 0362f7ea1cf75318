/*
 * Reads and writes the [Share] section of the configuration file through core::IniFile. Reading
 * matches the three keys without regard to case and trims their values. Writing first asks
 * passwordRefusal, so a database text that carries a password stops the write before the file is
 * touched.
 */
#include "SettingsFile.h"

#include "engine/core/IniFile.h"

#include <QRegularExpression>

namespace share {

namespace {

const QString section = QStringLiteral("Share");
const QString databaseKey = QStringLiteral("Database");
const QString stationKey = QStringLiteral("Station");
const QString eventKey = QStringLiteral("Event");

// A URI's user information is what stands before an "@" in the part after "scheme://" and before
// the path or the parameters; a ":" in it starts the password.
bool uriHasPassword(const QString &database)
{
    static const QRegularExpression scheme(QStringLiteral("^\\s*postgres(ql)?://"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = scheme.match(database);
    if (!match.hasMatch())
        return false;
    const QString rest = database.mid(match.capturedEnd());
    const QString authority = rest.left(rest.indexOf(QRegularExpression(QStringLiteral("[/?]"))));
    const qsizetype at = authority.indexOf(u'@');
    return at >= 0 && authority.left(at).contains(u':');
}

} // namespace

Settings readSettings(const QString &configFile)
{
    Settings settings;
    // Each matching key overwrites the field, so when the section gives a key twice the later
    // value wins; other keys are ignored.
    for (const auto &[key, value] : core::IniFile(configFile).entries(section, core::IniFile::Order::FileOrder)) {
        if (key.compare(databaseKey, Qt::CaseInsensitive) == 0)
            settings.database = value.trimmed();
        else if (key.compare(stationKey, Qt::CaseInsensitive) == 0)
            settings.station = value.trimmed();
        else if (key.compare(eventKey, Qt::CaseInsensitive) == 0)
            settings.event = value.trimmed();
    }
    return settings;
}

QString passwordRefusal(const QString &database)
{
    // Keyword/value text ("host=... password=secret") and a URI's parameters ("?password=secret")
    // alike name the keyword, with or without spaces around the "=".
    static const QRegularExpression keyword(QStringLiteral("(^|[\\s?&])password\\s*="),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!keyword.match(database).hasMatch() && !uriHasPassword(database))
        return {};
    return QStringLiteral("The database text holds a password, which is never kept in the configuration. "
                          "Take it out and put it in ~/.pgpass (hostname:port:database:username:password), "
                          "where the database connection finds it.");
}

bool writeSettings(const QString &configFile, const Settings &settings, QString &error)
{
    // The error is overwritten here, left empty when the text is accepted, and then reused for the
    // file's own failure.
    error = passwordRefusal(settings.database);
    if (!error.isEmpty())
        return false;
    return core::IniFile(configFile)
        .replaceSections({{section,
                           {{databaseKey, settings.database.trimmed()},
                            {stationKey, settings.station.trimmed()},
                            {eventKey, settings.event.trimmed()}}}},
                         error);
}

} // namespace share
