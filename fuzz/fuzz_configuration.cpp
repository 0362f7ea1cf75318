// The configuration file as anyone may have edited it: read every kind of section, pair the clubs
// with their initials and find each club's, then rewrite two sections.
#include "FuzzSupport.h"
#include "engine/core/IniFile.h"
#include "engine/registration/ClubInitials.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quillfen.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(inputBytes(data, size));
    file.close();
    const core::IniFile ini(path);
    for (const char *section : {"OQCategory", "EventMapName", "Setters", "ClubFullNames"}) {
        ini.values(QLatin1String(section), core::IniFile::Order::Sorted);
        ini.values(QLatin1String(section), core::IniFile::Order::FileOrder);
    }
    const registration::ClubInitials initials(ini);
    const QStringList clubs = ini.values(QStringLiteral("ClubFullNames"), core::IniFile::Order::Sorted);
    for (const QString &club : clubs)
        initials.of(club, clubs);
    QString error;
    ini.replaceSections({{QStringLiteral("Setters"), {{QStringLiteral("Sett1"), QStringLiteral("A=B")}}},
                         {QStringLiteral("Organisers"), {}}},
                        error);
    return 0;
}
