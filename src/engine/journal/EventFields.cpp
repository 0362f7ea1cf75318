#include "EventFields.h"

#include "core/EventData.h"

#include <QDataStream>
#include <QIODevice>

namespace journal {

namespace {

constexpr quint32 fieldsMark = 0x51464431; // "QFD1"

// One list of every field, read and written by the same code, so that the two cannot drift apart.
template<typename Stream, typename Event, typename ClockState> void visitFields(Stream &s, Event &e, ClockState &clock)
{
    auto &d = e.details;
    s &d.eventName &d.map &d.date &d.organiser &d.setter &d.club &d.eventType &d.numberOfCourses &d.scoreEvent &d
        .comments &d.startSignal;
    s &e.EvDateStr &e.EvY &e.EvM &e.EvD &e.fnroot &e.COpen;
    s.groupChoicesOf(e);
    s &e.groupPanelShown &e.openDialog.selectedFilter &e.openDialog.directory;
    auto &c = e.counters;
    s &c.np &c.nns &c.ns &c.nf &c.gps &c.gcount &c.FinRow &c.ncs &c.comkount &c.evt &c.settcnt &c.mapcnt &c.orgcnt;
    s &e.captions.entered &e.captions.started &e.captions.finished;
    auto &p = e.pickLists;
    s &p.eventNames &p.maps &p.organisers &p.setters &p.clubs &e.entrantCourses &e.entrantClubs;
    s &e.caption &e.participantPagesShown &e.timerSwitchEnabled;
    s &e.txtsaved &e.sisaved &e.prentryloaded &e.VerOK &e.csnam &e.cskm &e.cscnt &e.ItemMissing &e.clublist;
    s &e.datapath &e.fn &e.backuptime &e.restoretime &e.SWatBackup;
    s &clock.running &clock.baseTime &clock.started &clock.stoppedElapsedMs;
}

struct Writer
{
    QDataStream &out;
    template<typename T> Writer &operator&(const T &value)
    {
        out << value;
        return *this;
    }
    Writer &operator&(int value)
    {
        out << qint32(value);
        return *this;
    }
    // The group panel's list counts only while the panel is open: it is made afresh each time the
    // panel opens. A closed panel's list is written empty, so that after a pre-entry load has
    // filled it with thousands of names the fields stay small and cheap to compare at every
    // wake-up of the window. A line is written without its row's identity, which the tables do
    // not keep when they are read back: the lines are tied to their rows again after recovery.
    void groupChoicesOf(const core::EventData &e)
    {
        const std::vector<core::GroupChoice> none;
        const std::vector<core::GroupChoice> &choices = e.groupPanelShown ? e.groupChoices : none;
        out << quint32(choices.size());
        for (const core::GroupChoice &choice : choices)
            out << choice.entry << choice.selectable << choice.ticked;
    }
    Writer &operator&(const std::array<int, 6> &values)
    {
        for (int value : values)
            out << qint32(value);
        return *this;
    }
};

struct Reader
{
    QDataStream &in;
    template<typename T> Reader &operator&(T &value)
    {
        in >> value;
        return *this;
    }
    Reader &operator&(int &value)
    {
        qint32 read = 0;
        in >> read;
        value = read;
        return *this;
    }
    void groupChoicesOf(core::EventData &e)
    {
        quint32 count = 0;
        in >> count;
        e.groupChoices.clear();
        for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            core::GroupChoice choice;
            in >> choice.entry >> choice.selectable >> choice.ticked;
            e.groupChoices.push_back(choice);
        }
    }
    Reader &operator&(std::array<int, 6> &values)
    {
        for (int &value : values)
            *this &value;
        return *this;
    }
};

} // namespace

QByteArray eventFieldsBytes(const core::EventData &event)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << fieldsMark;
    core::RaceClock::State clock = event.clock.state();
    Writer writer{out};
    visitFields(writer, event, clock);
    return bytes;
}

bool takeEventFields(core::EventData &event, const QByteArray &bytes, const core::RaceClock::Reading &lastReading,
                     core::RaceClock::Resumption *resumption)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 mark = 0;
    in >> mark;
    if (mark != fieldsMark)
        return false;
    core::EventData read;
    core::RaceClock::State clock;
    Reader reader{in};
    visitFields(reader, read, clock);
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    // The tables, the run's paths and the clock's sources stay the event's own.
    read.courseTable = std::move(event.courseTable);
    read.EntList = std::move(event.EntList);
    read.StartList = std::move(event.StartList);
    read.FinList = std::move(event.FinList);
    read.FinTble = std::move(event.FinTble);
    read.PrentTbl = std::move(event.PrentTbl);
    read.pathname = event.pathname;
    read.backuppath = event.backuppath;
    read.inifilename = event.inifilename;
    read.clock = event.clock;
    const core::RaceClock::Resumption resumed = read.clock.resume(clock, lastReading);
    if (resumption)
        *resumption = resumed;
    event = std::move(read);
    return true;
}

} // namespace journal
