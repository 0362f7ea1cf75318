#include "ClubInitials.h"

#include "engine/core/IniFile.h"
#include "engine/core/TextHelpers.h"

#include <QRegularExpression>

namespace registration {

namespace {

// The initials of the clubs by their position in clubNames, from position 1; positions 14 and 15
// share theirs. A club further down the list has none.
const char *const builtInInitials[] = {"BBQ", "BUQ", "CYC", "ENQ", "FRQ", "MTQ", "PLQ", "OQQ",
                                       "RRQ", "SCQ", "SOQ", "TFQ", "TTQ", "UGQ", "UGQ"};
constexpr int clubsWithBuiltInInitials = int(sizeof builtInInitials / sizeof builtInInitials[0]);

// The N that ends a key such as Club12 or Init12, or -1 for a key without one.
int pairNumber(const QString &key)
{
    static const QRegularExpression trailingNumber(QStringLiteral("(\\d+)$"));
    const QRegularExpressionMatch match = trailingNumber.match(key);
    bool ok = false;
    const int number = match.hasMatch() ? match.captured(1).toInt(&ok) : -1;
    return ok ? number : -1;
}

// What a pre-entry's club is known by in clubNames: the first four letters of its name.
QString clubKey(const QString &club)
{
    return club.left(4).toUpper();
}

} // namespace

int ClubIndex(const QStringList &clubNames, const QString &key)
{
    for (int i = 0; i < int(clubNames.size()); ++i) {
        if (clubNames[i].compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

ClubPairs clubPairs(const core::IniFile &configuration)
{
    return {configuration.entries(QStringLiteral("ClubInits"), core::IniFile::Order::FileOrder),
            configuration.entries(QStringLiteral("ClubFullNames"), core::IniFile::Order::Sorted)};
}

ClubInitials::ClubInitials(const ClubPairs &pairs)
{
    // A number given twice in ClubInits counts where it first stands.
    QHash<int, QString> initialsByNumber;
    for (const auto &[key, value] : pairs.initials) {
        const int number = pairNumber(key);
        if (number >= 0 && !initialsByNumber.contains(number))
            initialsByNumber.insert(number, value.trimmed());
    }
    for (const auto &[key, fullName] : pairs.fullNames) {
        m_clubsByKey[clubKey(fullName)].push_back({fullName.trimmed(), initialsByNumber.value(pairNumber(key))});
    }
}

QString ClubInitials::of(const QString &club, const QStringList &clubNames) const
{
    const QString key = clubKey(club);
    const QString bare = core::withoutTrailingBlanks(key);
    if (bare.isEmpty() || bare == QLatin1String("N/A"))
        return QStringLiteral("NON");
    // The clubs this run knows are those clubNames took from the configuration at start-up.
    const int position = ClubIndex(clubNames, key);
    if (position < 1)
        return {};
    if (const QString configured = configuredInitials(club, key); !configured.isEmpty())
        return configured;
    if (position <= clubsWithBuiltInInitials)
        return QLatin1String(builtInInitials[position - 1]);
    return {};
}

// A club written in full finds its own pair, even beside clubs of the same first four letters;
// a shortened name finds the first club of its four letters, as clubNames does.
QString ClubInitials::configuredInitials(const QString &club, const QString &key) const
{
    const auto clubs = m_clubsByKey.constFind(key);
    if (clubs == m_clubsByKey.cend())
        return {};
    const QStringView name = QStringView(club).trimmed();
    for (const Club &configured : *clubs)
        if (!configured.initials.isEmpty() && name.compare(configured.fullName, Qt::CaseInsensitive) == 0)
            return configured.initials;
    return clubs->front().initials;
}

} // namespace registration
