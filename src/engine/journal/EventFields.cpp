#include "EventFields.h"

#include "engine/core/BoundedLists.h"
#include "engine/core/ScreenState.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <iterator>
#include <type_traits>

namespace journal {

namespace {

// "QFD4": the fields, then those kept apart; "QFD3" the same without the fields added since
// (laterFields); "QFD2": the fields alone, as journals written before any field was kept apart
// hold them; "QFD1": the earlier layout, by name.
constexpr quint32 fieldsMark = 0x51464434;
constexpr quint32 beforeLaterFieldsMark = 0x51464433;
constexpr quint32 nothingApartFieldsMark = 0x51464432;
constexpr quint32 earlierFieldsMark = 0x51464431;

template<typename T> constexpr bool isTable = std::is_same_v<std::remove_const_t<T>, core::Grid>;
template<typename T> constexpr bool isClock = std::is_same_v<std::remove_const_t<T>, core::RaceClock>;

// Calls named(name, field) for every field of both lists that the journal keeps.
template<typename Event, typename Screen, typename Named>
void forEachKeptField(Event &event, Screen &screen, Named named)
{
    core::forEachSavedField([&](const char *name, auto of, core::OnRestore) { named(name, of(event)); });
    core::forEachScreenField([&](const char *name, auto of, core::InJournal kept) {
        if (kept == core::InJournal::Kept)
            named(name, of(screen));
    });
}

// Calls kept(field) for every field of the window's state that the journal keeps apart, after
// the others.
template<typename Screen, typename Kept> void forEachFieldKeptApart(Screen &screen, Kept kept)
{
    core::forEachScreenField([&](const char *, auto of, core::InJournal journalled) {
        if (journalled == core::InJournal::KeptApart)
            kept(of(screen));
    });
}

struct Writer
{
    QDataStream &out;
    const core::ScreenState &screen;

    template<typename T> void operator()(const T &value)
    {
        if constexpr (isTable<T>)
            return; // recorded row by row
        else if constexpr (std::is_same_v<T, int>)
            out << qint32(value);
        else if constexpr (std::is_same_v<T, std::array<int, 6>>)
            for (int item : value)
                out << qint32(item);
        else if constexpr (std::is_same_v<T, core::RaceClock>)
            writeClock(value.state());
        else if constexpr (std::is_same_v<T, std::vector<core::GroupChoice>>)
            writeGroupChoices(value);
        else
            out << value;
    }
    void writeClock(const core::RaceClock::State &clock)
    {
        out << clock.running << clock.baseTime << clock.started << clock.stoppedElapsedMs;
    }
    // The group panel's list counts only while the panel is open: it is made afresh each time the
    // panel opens. A closed panel's list is written empty, so that after a pre-entry load has
    // filled it with thousands of names the fields stay small and cheap to compare at every
    // wake-up of the window. A line is written without its row's identity, which the tables do
    // not keep when they are read back: the lines are tied to their rows again after recovery.
    void writeGroupChoices(const std::vector<core::GroupChoice> &choices)
    {
        if (!screen.groupPanelShown) {
            out << quint32(0);
            return;
        }
        out << quint32(choices.size());
        for (const core::GroupChoice &choice : choices)
            out << choice.entry << choice.selectable << choice.ticked;
    }
};

struct Reader
{
    QDataStream &in;
    core::RaceClock::State &clock;

    template<typename T> void operator()(T &value)
    {
        if constexpr (isTable<T>)
            return;
        else if constexpr (std::is_same_v<T, int>)
            value = readInt();
        else if constexpr (std::is_same_v<T, std::array<int, 6>>)
            for (int &item : value)
                item = readInt();
        else if constexpr (std::is_same_v<T, core::RaceClock>)
            in >> clock.running >> clock.baseTime >> clock.started >> clock.stoppedElapsedMs;
        else if constexpr (std::is_same_v<T, std::vector<core::GroupChoice>>)
            readGroupChoices(value);
        else if constexpr (std::is_same_v<T, QStringList>)
            core::readBoundedList(in, value);
        else
            in >> value;
    }
    int readInt()
    {
        qint32 read = 0;
        in >> read;
        return read;
    }
    void readGroupChoices(std::vector<core::GroupChoice> &choices)
    {
        quint32 count = 0;
        in >> count;
        choices.clear();
        for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            core::GroupChoice choice;
            in >> choice.entry >> choice.selectable >> choice.ticked;
            choices.push_back(choice);
        }
    }
};

// Reads the field of either list with the name; false when neither has it.
bool visitNamed(Reader &reader, const char *name, core::Event &event, core::ScreenState &screen)
{
    bool found = false;
    forEachKeptField(event, screen, [&](const char *field, auto &value) {
        if (!found && qstrcmp(field, name) == 0) {
            reader(value);
            found = true;
        }
    });
    return found;
}

// The earlier layout of the fields, by the names of the lists. It also held three counts of the
// pick-lists that nothing read; they are passed over.
const char *const earlierLayout[] = {"eventName",
                                     "map",
                                     "date",
                                     "organiser",
                                     "setter",
                                     "club",
                                     "eventType",
                                     "numberOfCourses",
                                     "scoreEvent",
                                     "comments",
                                     "startSignal",
                                     "EvDateStr",
                                     "EvY",
                                     "EvM",
                                     "EvD",
                                     "fnroot",
                                     "COpen",
                                     "groupChoices",
                                     "groupPanelShown",
                                     "openDialog.filter",
                                     "openDialog.directory",
                                     "np",
                                     "nns",
                                     "ns",
                                     "nf",
                                     "gps",
                                     "gcount",
                                     "FinRow",
                                     "ncs",
                                     "comkount",
                                     "evt",
                                     "settcnt",
                                     "mapcnt",
                                     "orgcnt",
                                     "captions.entered",
                                     "captions.started",
                                     "captions.finished",
                                     "pickLists.eventNames",
                                     "pickLists.maps",
                                     "pickLists.organisers",
                                     "pickLists.setters",
                                     "pickLists.clubs",
                                     "entrantCourses",
                                     "entrantClubs",
                                     "caption",
                                     "participantPagesShown",
                                     "timerSwitchEnabled",
                                     "txtsaved",
                                     "sisaved",
                                     "prentryloaded",
                                     "VerOK",
                                     "csnam",
                                     "cskm",
                                     "cscnt",
                                     "ItemMissing",
                                     "clublist",
                                     "datapath",
                                     "fn",
                                     "backuptime",
                                     "restoretime",
                                     "SWatBackup",
                                     "clock"};

// The fields added to the list since "QFD3"; a journal written before them leaves them as a new
// event has them.
const char *const laterFields[] = {"lastIdentity"};

bool addedLater(const char *name)
{
    return std::any_of(std::begin(laterFields), std::end(laterFields),
                       [name](const char *later) { return qstrcmp(later, name) == 0; });
}

void readFields(Reader &reader, quint32 mark, core::Event &event, core::ScreenState &screen)
{
    if (mark == fieldsMark || mark == beforeLaterFieldsMark || mark == nothingApartFieldsMark) {
        forEachKeptField(event, screen, [&](const char *name, auto &value) {
            if (mark == fieldsMark || !addedLater(name))
                reader(value);
        });
        if (mark != nothingApartFieldsMark)
            forEachFieldKeptApart(screen, [&](auto &value) { reader(value); });
        return;
    }
    for (const char *name : earlierLayout)
        if (!visitNamed(reader, name, event, screen))
            reader.readInt();
}

} // namespace

NamedFields fieldsByName(const core::Event &event, const core::ScreenState &screen)
{
    // One stream writes every field, and each is cut out of what it wrote: a stream set up for
    // each field took longer than the field, twice in every command.
    QByteArray all;
    QDataStream out(&all, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    Writer writer{out, screen};
    std::vector<std::pair<const char *, qint64>> ends;
    forEachKeptField(event, screen, [&](const char *name, const auto &value) {
        using T = std::remove_reference_t<decltype(value)>;
        if constexpr (!isTable<T> && !isClock<T>) {
            writer(value);
            ends.emplace_back(name, out.device()->pos());
        }
    });
    NamedFields fields;
    fields.reserve(ends.size());
    qint64 start = 0;
    for (const auto &[name, end] : ends) {
        fields.emplace_back(name, all.mid(start, end - start));
        start = end;
    }
    return fields;
}

bool takeNamedField(core::Event &event, core::ScreenState &screen, const char *name, const QByteArray &bytes)
{
    bool taken = false;
    forEachKeptField(event, screen, [&](const char *field, auto &value) {
        using T = std::remove_reference_t<decltype(value)>;
        if constexpr (!isTable<T> && !isClock<T>) {
            if (taken || qstrcmp(field, name) != 0)
                return;
            QDataStream in(bytes);
            in.setVersion(QDataStream::Qt_6_4);
            core::RaceClock::State unused;
            T read = value;
            Reader{in, unused}(read);
            if (in.status() == QDataStream::Ok && in.atEnd()) {
                value = std::move(read);
                taken = true;
            }
        }
    });
    return taken;
}

QByteArray eventFieldsBytes(const core::Event &event, const core::ScreenState &screen)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << fieldsMark;
    Writer writer{out, screen};
    forEachKeptField(event, screen, [&](const char *, const auto &value) { writer(value); });
    forEachFieldKeptApart(screen, [&](const auto &value) { writer(value); });
    return bytes;
}

bool takeEventFields(core::Event &event, core::ScreenState &screen, const QByteArray &bytes,
                     const core::RaceClock::Reading &lastReading, core::RaceClock::Resumption *resumption)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 mark = 0;
    in >> mark;
    if (mark != fieldsMark && mark != beforeLaterFieldsMark && mark != nothingApartFieldsMark &&
        mark != earlierFieldsMark)
        return false;
    core::Event read;
    core::ScreenState readScreen;
    core::RaceClock::State clock;
    Reader reader{in, clock};
    readFields(reader, mark, read, readScreen);
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    // The tables and the clock's sources stay the event's own.
    core::forEachSavedField([&](const char *, auto of, core::OnRestore) {
        if constexpr (isTable<std::remove_reference_t<decltype(of(read))>>)
            of(read) = std::move(of(event));
    });
    read.clock = event.clock;
    const core::RaceClock::Resumption resumed = read.clock.resume(clock, lastReading);
    if (resumption)
        *resumption = resumed;
    event = std::move(read);
    screen = std::move(readScreen);
    return true;
}

} // namespace journal
