#pragma once

#include "engine/core/IniFile.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace registration {

// The position of the first clubNames element, from 0, equal to key ignoring case; -1 if none.
int ClubIndex(const QStringList &clubNames, const QString &key);

// What the configuration pairs: its ClubInits in the file's order, its ClubFullNames sorted.
struct ClubPairs
{
    std::vector<core::IniFile::Entry> initials;
    std::vector<core::IniFile::Entry> fullNames;
};
ClubPairs clubPairs(const core::IniFile &configuration);

// The initials "Show Club Initials" gives the club of a pre-entry. The configuration pairs each
// ClubN of ClubFullNames with the InitN of ClubInits, and a club with such a pair takes those
// initials. Only a club without one takes the initials built into the program for its position
// in clubNames, which fit a single club list and no other.
class ClubInitials
{
public:
    // The clubs and their initials as the configuration file holds them now.
    explicit ClubInitials(const core::IniFile &configuration) : ClubInitials(clubPairs(configuration)) {}
    // The clubs and their initials as read before.
    explicit ClubInitials(const ClubPairs &pairs);

    // The initials for a pre-entry's club cell: "NON" for no club, an empty text for a club not in
    // clubNames, whose cell keeps its text.
    QString of(const QString &club, const QStringList &clubNames) const;

private:
    struct Club
    {
        QString fullName; // without blanks around it
        QString initials; // empty: the configuration pairs none with the club
    };
    QString configuredInitials(const QString &club, const QString &key) const;

    // The configuration's clubs by the first four letters of their names, upper-cased, each
    // letters' clubs in the sorted order of clubNames.
    QHash<QString, std::vector<Club>> m_clubsByKey;
};

} // namespace registration
