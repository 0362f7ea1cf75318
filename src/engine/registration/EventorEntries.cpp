/*
 * Reads an Eventor entry list in IOF XML 3.0 into the rows of a pre-entry import: a header row,
 * then one row per person entry. readEventorEntries walks to the root element, refusing a document
 * type declaration, requires the root to be EntryList in the IOF namespace, and only then runs the
 * schema check. It then reads the root's children one by one: each PersonEntry goes through
 * readPersonEntry, whose helpers fill one PersonEntry struct from the nested Person, Organisation
 * and Class elements, and each TeamEntry is counted and skipped.
 */
#include "EventorEntries.h"

#include "IofSchemaCheck.h"
#include "engine/core/TextFile.h"

#include <QXmlStreamReader>

namespace registration {

namespace {

// The root must carry this namespace as well as the name EntryList; an EntryList in any other
// namespace is refused.
const QString iofNamespace = QStringLiteral("http://www.orienteering.org/datastandard/3.0");

// Collects one person entry's values while its elements are read; a value whose element is absent
// stays empty.
struct PersonEntry
{
    QString family;
    QString given;
    QString club;
    QString clubShortName;
    QString course;
    QString birthYear;
    QString sex;
};

// Reads the current element's own text, skipping nested elements, with control characters removed
// and outer blanks trimmed.
QString text(QXmlStreamReader &reader)
{
    return core::withoutControlCharacters(reader.readElementText(QXmlStreamReader::SkipChildElements)).trimmed();
}

void readName(QXmlStreamReader &reader, PersonEntry &entry)
{
    // A later Family replaces an earlier one, while only the first Given is kept.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Family"))
            entry.family = text(reader);
        else if (reader.name() == QLatin1String("Given") && entry.given.isEmpty())
            entry.given = text(reader);
        else
            reader.skipCurrentElement();
    }
}

void readPerson(QXmlStreamReader &reader, PersonEntry &entry)
{
    // Read before the children move the reader on; with no sex attribute the value is empty.
    entry.sex = reader.attributes().value(QLatin1String("sex")).toString();
    // A BirthDate such as "1987-05-12" gives its first four characters, "1987".
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Name"))
            readName(reader, entry);
        else if (reader.name() == QLatin1String("BirthDate"))
            entry.birthYear = text(reader).left(4);
        else
            reader.skipCurrentElement();
    }
}

void readOrganisation(QXmlStreamReader &reader, PersonEntry &entry)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Name"))
            entry.club = text(reader);
        else if (reader.name() == QLatin1String("ShortName"))
            entry.clubShortName = text(reader);
        else
            reader.skipCurrentElement();
    }
}

// The first class's name: a person entered in several classes runs the first.
void readClass(QXmlStreamReader &reader, PersonEntry &entry)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Name") && entry.course.isEmpty())
            entry.course = text(reader);
        else
            reader.skipCurrentElement();
    }
}

QStringList readPersonEntry(QXmlStreamReader &reader)
{
    PersonEntry entry;
    // Unknown children are skipped whole, so the reader ends at the close of this PersonEntry.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Person"))
            readPerson(reader, entry);
        else if (reader.name() == QLatin1String("Organisation"))
            readOrganisation(reader, entry);
        else if (reader.name() == QLatin1String("Class"))
            readClass(reader, entry);
        else
            reader.skipCurrentElement();
    }
    // In the order of the header row that readEventorEntries writes first.
    return {entry.family, entry.given, entry.club, entry.course, entry.birthYear, entry.sex, entry.clubShortName};
}

} // namespace

bool isXmlDocument(const QByteArray &bytes)
{
    // A UTF-8 byte-order mark of three bytes is skipped, then blanks, before the first character
    // is tested.
    const qsizetype afterMark = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    return QByteArrayView(bytes).sliced(afterMark).trimmed().startsWith('<');
}

bool readEventorEntries(const QByteArray &bytes, EventorEntries &entries, QString &error)
{
    QXmlStreamReader reader(bytes);
    // Entities of the file's own could reach outside it or grow without end: Eventor writes none.
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
        // The loop stops at the first start element, at the end or on a read error, so only tokens
        // before the root are checked for a DTD.
        if (reader.tokenType() == QXmlStreamReader::DTD) {
            error = QStringLiteral("Line %1: the file declares a document type of its own, which an entry list "
                                   "never does")
                        .arg(reader.lineNumber());
            return false;
        }
    }
    // With no root reached, the reader's own error is reported if it has one; otherwise the
    // message names the element the document does begin with.
    if (!reader.isStartElement() || reader.name() != QLatin1String("EntryList") ||
        reader.namespaceUri() != iofNamespace) {
        error = reader.hasError() ? QStringLiteral("Line %1: %2").arg(reader.lineNumber()).arg(reader.errorString())
                                  : QStringLiteral("Line %1: the file is not an IOF XML 3.0 entry list (it begins "
                                                   "with <%2>, not <EntryList>)")
                                        .arg(reader.lineNumber())
                                        .arg(reader.qualifiedName());
        return false;
    }
    // The schema check comes after the root check, so a file of the wrong kind gets the plainer
    // message above.
    if (!checkAgainstIofSchema(bytes, error))
        return false;

    // Rows are built in a local value and moved into entries only on success, so a failed read
    // leaves the caller's entries as they were.
    EventorEntries read;
    read.rows.append({QStringLiteral("Surname"), QStringLiteral("First Name"), QStringLiteral("Club"),
                      QStringLiteral("Course"), birthYearHeader, sexHeader, QStringLiteral("Club Short Name")});
    // Only the root's direct children reach this loop; each is consumed whole.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("PersonEntry")) {
            read.rows.append(readPersonEntry(reader));
        } else {
            if (reader.name() == QLatin1String("TeamEntry"))
                ++read.teamEntriesSkipped;
            reader.skipCurrentElement();
        }
    }
    // An error partway through refuses the whole file, even after rows were read.
    if (reader.hasError()) {
        error = QStringLiteral("Line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
        return false;
    }
    entries = std::move(read);
    return true;
}

} // namespace registration
