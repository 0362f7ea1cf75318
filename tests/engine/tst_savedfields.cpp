#include "FileBytes.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "engine/backup/BackupSets.h"
#include "engine/backup/SetRestore.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/RunData.h"
#include "engine/journal/EventFields.h"
#include "engine/journal/EventJournal.h"
#include "engine/journal/JournalReader.h"

#include <QDataStream>
#include <QDir>
#include <QTest>

#include <algorithm>
#include <type_traits>

namespace {

// False for every type, so that the assertion below fires only for a kind of field left unhandled.
template<typename T> constexpr bool unhandledKind = false;

// A value for every field, made from its name, so that no two fields hold the same and none holds
// its start value. The journal's earlier layout in the test data was written with the same values.
struct FillByName
{
    const char *name;

    int number() const
    {
        int sum = 0;
        for (const char *c = name; *c; ++c)
            sum += *c;
        return sum % 97 + 2;
    }
    QString text() const { return QString::fromUtf8(name) + QStringLiteral(" \u00e4"); }

    template<typename T> void operator()(T &value) const
    {
        if constexpr (std::is_same_v<T, QString>)
            value = text();
        else if constexpr (std::is_same_v<T, int>)
            value = number();
        else if constexpr (std::is_same_v<T, quint64> || std::is_same_v<T, quint32>)
            value = T(number());
        else if constexpr (std::is_same_v<T, bool>)
            value = true;
        else if constexpr (std::is_same_v<T, QStringList>)
            value = {QString::fromUtf8(name), QString::fromUtf8(name) + u'2'};
        else if constexpr (std::is_same_v<T, QDate>)
            value = QDate(2026, 3, 14);
        else if constexpr (std::is_same_v<T, QDateTime>)
            value = QDateTime(QDate(2026, 3, 14), QTime(9, 30), Qt::UTC);
        else if constexpr (std::is_same_v<T, std::array<int, 6>>)
            value = {0, 1, 0, 1, 0, 1};
        else if constexpr (std::is_same_v<T, std::vector<core::GroupChoice>>)
            value = {{QString::fromUtf8(name) + QStringLiteral("|a"), true, true, 0},
                     {QString::fromUtf8(name) + QStringLiteral("|b"), false, false, 0}};
        else if constexpr (std::is_same_v<T, core::RaceClock>)
            value.setSWstarted(QStringLiteral("09:30:00"));
        else if constexpr (std::is_same_v<T, core::Grid>)
            fillTable(value);
        else
            static_assert(unhandledKind<T>, "a field of a kind the test cannot fill");
    }
    // A row whose every cell names the table and its column.
    void fillTable(core::Grid &table) const
    {
        const int last = table.rowCount() - 1;
        const int row = last > 0 && table.isBlankRow(last) ? last : table.addRow();
        for (int column = 0; column < table.columnCount(); ++column)
            table.setCell(column, row, text() + QString::number(column));
    }
};

// What a field holds, as bytes to compare: the texts of a table's cells (a backup holds a table's
// text; its controls are made again on restore), the switch-on time and state of the clock.
struct SavedBytes
{
    template<typename T> QByteArray operator()(const T &value) const
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        if constexpr (std::is_same_v<T, core::Grid>) {
            for (int row = 0; row < value.rowCount(); ++row)
                for (int column = 0; column < value.columnCount(); ++column)
                    out << value.cell(column, row);
        } else if constexpr (std::is_same_v<T, core::RaceClock>) {
            out << value.SWstarted() << value.isRunning();
        } else if constexpr (std::is_same_v<T, std::vector<core::GroupChoice>>) {
            for (const core::GroupChoice &choice : value)
                out << choice.entry << choice.selectable << choice.ticked;
        } else if constexpr (std::is_same_v<T, std::array<int, 6>>) {
            for (int item : value)
                out << item;
        } else {
            out << value;
        }
        return bytes;
    }
};

// The lists of the two parts, each as a function of the visit.
const auto eventList = [](auto visit) { core::forEachSavedField(visit); };
const auto screenList = [](auto visit) { core::forEachScreenField(visit); };

// Whether the journal keeps a field: every field of the event, the kept ones of the window's state.
constexpr bool journalled(core::OnRestore)
{
    return true;
}
constexpr bool journalled(core::InJournal kept)
{
    return kept != core::InJournal::NotKept;
}

template<typename Part, typename List> QByteArray savedField(const Part &part, List list, const char *name)
{
    QByteArray bytes;
    list([&](const char *field, auto of, auto) {
        if (qstrcmp(field, name) == 0)
            bytes = SavedBytes()(of(part));
    });
    return bytes;
}

template<typename Part, typename List> void fillByName(Part &part, List list)
{
    list([&](const char *name, auto of, auto kind) {
        if (journalled(kind))
            FillByName{name}(of(part));
    });
}

// The fields a set makes again from others hold what they are made from: a Score Event, three
// courses, two comment lines.
void makeConsistent(core::Event &event)
{
    event.details.eventType = 4;
    event.details.scoreEvent = true;
    event.counters.restoredEventType = 4;
    event.details.numberOfCourses = event.counters.courses = 3;
    event.counters.commentLines = int(event.details.comments.size());
}

// Where each field lies in its part, to find a member that no list names.
struct Span
{
    size_t offset;
    size_t size;
    size_t align;
};

// The spans cover a part of the size and alignment whole: nothing between or after them but the
// padding the next one's alignment asks for. Empty, or where a member is left out.
QString gapIn(std::vector<Span> spans, size_t size, size_t align)
{
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.offset < b.offset; });
    size_t end = 0;
    for (const Span &span : spans) {
        if (span.offset < end)
            return QStringLiteral("two fields overlap at byte %1").arg(span.offset);
        if (span.offset - end >= span.align)
            return QStringLiteral("bytes %1 to %2 are in no list").arg(end).arg(span.offset);
        end = span.offset + span.size;
    }
    if (size - end >= align)
        return QStringLiteral("bytes %1 to %2 are in no list").arg(end).arg(size);
    return {};
}

// The spans of the listed fields of a part, relative to the part; the fields inside the nested
// structs are checked against their struct and then stand for it.
template<typename Part, typename List>
QString uncoveredBytesOf(Part &part, List forEachField, const std::vector<Span> &nested)
{
    std::vector<Span> top = nested;
    std::vector<std::vector<Span>> inside(nested.size());
    forEachField([&](const char *, auto of, auto) {
        auto &field = of(part);
        using T = std::remove_reference_t<decltype(field)>;
        const size_t offset = size_t(reinterpret_cast<const char *>(&field) - reinterpret_cast<const char *>(&part));
        for (size_t i = 0; i < nested.size(); ++i)
            if (offset >= nested[i].offset && offset < nested[i].offset + nested[i].size) {
                inside[i].push_back({offset - nested[i].offset, sizeof(T), alignof(T)});
                return;
            }
        top.push_back({offset, sizeof(T), alignof(T)});
    });
    for (size_t i = 0; i < nested.size(); ++i)
        if (const QString gap = gapIn(inside[i], nested[i].size, nested[i].align); !gap.isEmpty())
            return QStringLiteral("in the part at byte %1: ").arg(nested[i].offset) + gap;
    return gapIn(top, sizeof(Part), alignof(Part));
}

template<typename Part, typename Member> Span spanOf(const Part &part, const Member &member)
{
    return {size_t(reinterpret_cast<const char *>(&member) - reinterpret_cast<const char *>(&part)), sizeof(Member),
            alignof(Member)};
}

} // namespace

class TestSavedFields : public QObject
{
    Q_OBJECT

private slots:
    void everyMemberIsListed();
    void eventFields_data();
    void eventFields();
    void screenFieldsComeBackFromTheJournal_data();
    void screenFieldsComeBackFromTheJournal();
    void theEarlierJournalLayoutIsRead_data();
    void theEarlierJournalLayoutIsRead();

private:
    void roundTrips();

    core::RunData m_source;    // every field filled
    core::RunData m_restored;  // a fresh program's, after a restore of the source's backup
    core::RunData m_fresh;     // the fresh program's before that restore
    core::RunData m_recovered; // a fresh program's, after a recovery of the source's journal
    bool m_tripped = false;
    ProgramDir m_dir;
};

void TestSavedFields::everyMemberIsListed()
{
    const core::Event event;
    QCOMPARE(uncoveredBytesOf(event, eventList, {spanOf(event, event.details), spanOf(event, event.counters)}),
             QString());
    const core::ScreenState screen;
    QCOMPARE(uncoveredBytesOf(screen, screenList,
                              {spanOf(screen, screen.captions), spanOf(screen, screen.openDialog),
                               spanOf(screen, screen.pickLists), spanOf(screen, screen.live)}),
             QString());
}

// The source event's backup restored into a fresh program, and its journal recovered into
// another, once for every row of the tables below.
void TestSavedFields::roundTrips()
{
    if (m_tripped)
        return;
    m_tripped = true;
    placeEventIn(m_source, m_dir.path());
    fillByName(m_source.event, eventList);
    makeConsistent(m_source.event);
    fillByName(m_source.screen, screenList);
    m_source.event.fileRoot = QStringLiteral("Rivers20260314"); // the name of the set's files

    ScriptedPrompter prompter;
    const QDateTime now(QDate(2026, 3, 14), QTime(10, 15));
    const std::optional<core::Command> written =
        backup::writeSet(m_source.event, m_source.paths, backup::SetKind::Backup, prompter, now);
    QVERIFY(written);
    QVERIFY(backup::applyBackupWritten(m_source.event, *written).applied());

    placeEventIn(m_fresh, m_dir.path());
    m_restored = m_fresh;
    backup::FoundSet set;
    const QString chosen =
        QDir(m_source.paths.backupFolder)
            .filePath(backup::setFileNames(m_source.event.fileRoot, backup::SetKind::Backup).front());
    QVERIFY(backup::identifySet(chosen, backup::SetKind::Backup, set));
    QStringList lines;
    QCOMPARE(backup::readDetailsLines(set, lines), QString());
    backup::ReadSet read;
    QCOMPARE(backup::readSet(set, lines, backup::SetKind::Backup, m_restored.event, read), QString());
    // The restore stamps its own time, the time of day of its moment.
    const QDateTime restoredAt(QDate(2026, 3, 14), QTime(10, 20, 7));
    m_source.event.restoreTime = backup::setTimeText(restoredAt);
    // The restore by itself, before the rows it brought get their identities.
    QVERIFY(backup::applyRestore(m_restored.event, m_restored.screen,
                                 backup::restoreCommand(m_restored.event, std::move(read), backup::SetKind::Backup,
                                                        m_restored.paths, {{}, restoredAt}))
                .applied());

    QTemporaryDir journalFolder;
    journal::EventJournal journal(journalFolder.path(), now, QStringLiteral("fresh"));
    QString error;
    QVERIFY2(journal.record(m_source.event, m_source.screen, now, error), qPrintable(error));
    journal::JournalImage image = journal::readJournal(journal.path());
    QCOMPARE(image.status, journal::JournalImage::Status::Complete);
    placeEventIn(m_recovered, m_dir.path());
    journal::takeJournalImage(m_recovered, std::move(image));
}

void TestSavedFields::eventFields_data()
{
    QTest::addColumn<int>("onRestore");
    core::forEachSavedField(
        [](const char *name, auto, core::OnRestore onRestore) { QTest::newRow(name) << int(onRestore); });
}

// Every field of the event comes back from the journal as it was. A restore of a backup takes
// the fields the list says it takes, and leaves the others as the restoring program had them.
void TestSavedFields::eventFields()
{
    QFETCH(int, onRestore);
    roundTrips();
    const char *name = QTest::currentDataTag();
    const QByteArray source = savedField(m_source.event, eventList, name);
    QVERIFY(source != savedField(m_fresh.event, eventList, name));
    QCOMPARE(savedField(m_recovered.event, eventList, name), source);

    const QByteArray restored = savedField(m_restored.event, eventList, name);
    switch (core::OnRestore(onRestore)) {
    case core::OnRestore::Taken:
        QCOMPARE(restored, source);
        break;
    case core::OnRestore::Kept:
        QCOMPARE(restored, savedField(m_fresh.event, eventList, name));
        break;
    case core::OnRestore::StartTextTaken:
        QCOMPARE(m_restored.event.clock.SWstarted(), m_source.event.clock.SWstarted());
        QCOMPARE(m_restored.event.clock.isRunning(), m_fresh.event.clock.isRunning());
        break;
    }
}

void TestSavedFields::screenFieldsComeBackFromTheJournal_data()
{
    QTest::addColumn<bool>("kept");
    core::forEachScreenField(
        [](const char *name, auto, core::InJournal kept) { QTest::newRow(name) << journalled(kept); });
}

void TestSavedFields::screenFieldsComeBackFromTheJournal()
{
    QFETCH(bool, kept);
    roundTrips();
    const char *name = QTest::currentDataTag();
    const QByteArray recovered = savedField(m_recovered.screen, screenList, name);
    if (kept) {
        QVERIFY(savedField(m_source.screen, screenList, name) != savedField(m_fresh.screen, screenList, name));
        QCOMPARE(recovered, savedField(m_source.screen, screenList, name));
    } else {
        QCOMPARE(recovered, savedField(m_fresh.screen, screenList, name));
    }
}

void TestSavedFields::theEarlierJournalLayoutIsRead_data()
{
    QTest::addColumn<bool>("screen");
    core::forEachSavedField([](const char *name, auto of, core::OnRestore) {
        if constexpr (!std::is_same_v<std::remove_reference_t<decltype(of(std::declval<core::Event &>()))>, core::Grid>)
            QTest::newRow(name) << false;
    });
    core::forEachScreenField([](const char *name, auto, core::InJournal kept) {
        if (kept == core::InJournal::Kept)
            QTest::newRow(name) << true;
    });
}

// The fields as the previous version of the program wrote them to its journal, each holding the
// value the test makes from its name.
void TestSavedFields::theEarlierJournalLayoutIsRead()
{
    QFETCH(bool, screen);
    core::Event expectedEvent;
    core::ScreenState expectedScreen;
    fillByName(expectedEvent, eventList);
    fillByName(expectedScreen, screenList);

    core::Event event;
    core::ScreenState screenState;
    QVERIFY(journal::takeEventFields(event, screenState,
                                     readBytes(QStringLiteral(QUILLFEN_TEST_DATA "/journal-fields-earlier.bin")), {}));
    const char *name = QTest::currentDataTag();
    // A field added since that journal was written is as a new event has it.
    if (qstrcmp(name, "lastIdentity") == 0)
        expectedEvent = core::Event();
    if (screen)
        QCOMPARE(savedField(screenState, screenList, name), savedField(expectedScreen, screenList, name));
    else
        QCOMPARE(savedField(event, eventList, name), savedField(expectedEvent, eventList, name));
}

QTEST_GUILESS_MAIN(TestSavedFields)
#include "tst_savedfields.moc"
