// What phones on the event's network send to the program's web server: the input as the bytes of
// a connection, cut into requests as the server cuts them, and as the method, the path, the query
// and the body of several requests, all from made-up phones. The event and its pages are made
// once: an input that builds them afresh would spend its time on the pages, not on the requests.
#include "FuzzSupport.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/live/HttpMessages.h"
#include "engine/live/LivePages.h"
#include "engine/live/LiveSite.h"
#include "engine/timing/Finishing.h"

namespace {

// An event with a course, a runner out and a finisher, so that every page has something to show.
core::Event smallEvent()
{
    core::Event event;
    event.counters.courses = 1;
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

// The connection's bytes cut into requests one after another, each within the limit.
void frameAll(const QByteArray &bytes)
{
    constexpr qsizetype maxBytes = 1024;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const live::RequestFrame frame = live::frameRequest(QByteArrayView(bytes).sliced(at), maxBytes);
        if (frame.status != live::RequestFrame::Status::Whole)
            return;
        if (frame.length <= 0 || frame.length > maxBytes || at + frame.length > bytes.size())
            __builtin_trap();
        at += frame.length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const core::Event pristine = smallEvent();
    static core::Event event = pristine;
    static live::LivePages pages(event);
    const QByteArray input = inputBytes(data, size);
    frameAll(input);

    // Each input starts from the same event and phones, so that it does what it did when it is run
    // again; the tables the pages show keep their stamps, and the pages are not built again.
    event = pristine;
    live::LiveSite site(pages, "0123456789abcdef0123456789abcdef", [](const QString &) {
        timing::putTimeOnScratchPad(event, QStringLiteral("10:31:05"));
        return live::PadPress{QStringLiteral("10:31:05"), {}};
    });
    qint64 steadyMs = 0;
    for (const QByteArray &request : input.split('\0')) {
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
        if ((reply.status == 303) != !reply.location.isEmpty())
            __builtin_trap(); // a redirect, and only a redirect, says where to
        const QByteArray head = live::answerHead(reply, false);
        if (head.count("\r\n\r\n") != 1 || !head.endsWith("\r\n\r\n"))
            __builtin_trap(); // no answer's fields end it early, whatever was asked
    }
    return 0;
}
