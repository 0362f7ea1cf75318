// What phones on the event's network send to the program's web server: the method, the path, the
// query and the body of each request, several requests to an input, all from made-up phones.
#include "FuzzSupport.h"
#include "core/Event.h"
#include "core/ParticipantTables.h"
#include "live/LivePages.h"
#include "live/LiveSite.h"
#include "timing/Finishing.h"

namespace {

// An event with a course, a runner out and a finisher, so that every page has something to show.
core::Event smallEvent()
{
    core::Event event;
    event.counters.ncs = 1;
    event.courseTable.setCell(core::CourseColumn::Name, 1, QStringLiteral("Long"));
    event.courseTable.setCell(core::CourseColumn::Length, 1, QStringLiteral("5.2"));
    for (core::Grid *table : {&event.StartList, &event.FinList}) {
        const int row = table->addRow();
        table->setCell(core::EntrantColumn::Surname, row, QStringLiteral("O'Hara & <Sons>"));
        table->setCell(core::EntrantColumn::Course, row, QStringLiteral("Long"));
        table->setCell(core::EntrantColumn::Start, row, QStringLiteral("10:00:00"));
    }
    event.FinList.setCell(core::EntrantColumn::Time, 1, QStringLiteral("31:05"));
    return event;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    core::Event event = smallEvent();
    live::LivePages pages(event);
    live::LiveSite site(pages, "0123456789abcdef0123456789abcdef", [&event](const QString &) {
        timing::putTimeOnScratchPad(event, QStringLiteral("10:31:05"));
        return live::PadPress{QStringLiteral("10:31:05"), {}};
    });
    qint64 steadyMs = 0;
    for (const QByteArray &request : inputBytes(data, size).split('\0')) {
        const QList<QByteArray> parts = request.split('\n');
        live::Request asked{parts.value(0),
                            parts.value(1),
                            parts.value(2),
                            parts.mid(3).join('\n'),
                            QString::fromLatin1(parts.value(0).left(2)),
                            steadyMs};
        steadyMs += 150;
        const live::Reply reply = site.handle(asked);
        if (reply.status < 200 || reply.status > 599 || reply.contentType.isEmpty())
            __builtin_trap();
        if (reply.status == 200 && asked.path != "/" && asked.path != "/out" && asked.path != "/results.xml" &&
            asked.path != "/pad")
            __builtin_trap(); // only the four addresses answer
    }
    return 0;
}
