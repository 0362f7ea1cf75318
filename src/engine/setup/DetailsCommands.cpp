/*
 * Applies the Event Details page's edits, carried as commands, to the event and to the pick lists.
 * fieldTyped and nameAdded build the commands. Each apply function reads the command's texts or
 * row, changes the event or the screen's name lists, and answers either with a refusal message or
 * with the field name and the value the history shows. takeField holds the rules for each field:
 * which texts it accepts and how they are stored.
 */
#include "DetailsCommands.h"

#include "EventSetup.h"
#include "engine/core/Event.h"
#include "engine/core/ScreenState.h"
#include "engine/core/TextFile.h"

namespace setup {

namespace {

const QString dateFormat = QStringLiteral("dd/MM/yyyy");

QString *textField(core::EventDetails &details, const QString &field)
{
    // Maps the name of each plain text field on the page to its member of EventDetails. Any other
    // name gives null and falls through to the special cases in takeField.
    static const std::pair<QString, QString core::EventDetails::*> fields[] = {
        {QStringLiteral("Event Name"), &core::EventDetails::eventName},
        {QStringLiteral("Event Map"), &core::EventDetails::map},
        {QStringLiteral("Organiser"), &core::EventDetails::organiser},
        {QStringLiteral("Setter"), &core::EventDetails::setter},
        {QStringLiteral("Club"), &core::EventDetails::club},
    };
    for (const auto &[name, member] : fields)
        if (name == field)
            return &(details.*member);
    return nullptr;
}

// What the history shows of the field now; nothing when the command names no field of the page
// or gives it no value it can hold.
std::optional<QString> takeField(core::Event &event, const QString &field, const QString &text)
{
    core::EventDetails &details = event.details;
    if (QString *value = textField(details, field)) {
        *value = core::withoutControlCharacters(text);
        return *value;
    }
    if (field == u"Event Date") {
        // Only dd/MM/yyyy is accepted, as in "28/11/2014". A text QDate cannot read is refused and
        // the date is kept.
        const QDate date = QDate::fromString(text, dateFormat);
        if (!date.isValid())
            return std::nullopt;
        details.date = date;
        return text;
    }
    if (field == u"Score") {
        // This field is never refused: "ticked" sets a score event and any other text clears it.
        details.scoreEvent = text == u"ticked";
        return text;
    }
    if (field == u"Start Beep") {
        // The text must match one of the start signals exactly, and the signal is stored as its
        // index in that list.
        const qsizetype signal = core::EventDetails::startSignals.indexOf(text);
        if (signal < 0)
            return std::nullopt;
        details.startSignal = int(signal);
        return text;
    }
    if (field == u"Comments") {
        // An empty text gives no comment lines rather than one empty line. "a\nb" gives two lines,
        // sets commentLines to 2 and shows "b"; the shown last line is empty when there are no
        // lines.
        QStringList comments = text.isEmpty() ? QStringList() : text.split(u'\n');
        for (QString &comment : comments)
            comment = core::withoutControlCharacters(comment);
        details.comments = comments;
        event.counters.commentLines = int(comments.size());
        return comments.value(comments.size() - 1);
    }
    return std::nullopt;
}

core::Command withTexts(core::CommandKind kind, const QStringList &texts)
{
    core::Command command;
    command.kind = kind;
    command.texts = texts;
    return command;
}

} // namespace

core::Command fieldTyped(const QString &field, const QString &text)
{
    return withTexts(core::CommandKind::EventDetails, {field, text});
}

core::Command nameAdded(const QString &list, const QString &name)
{
    return withTexts(core::CommandKind::AddName, {list, name});
}

core::Applied applyEventDetails(core::Event &event, const core::Command &command)
{
    // texts[0] is the field and texts[1] the value, as fieldTyped puts them; a missing text reads
    // as empty.
    const QString field = command.texts.value(0);
    const std::optional<QString> shown = takeField(event, field, command.texts.value(1));
    if (!shown)
        return core::Applied::refused(
            QStringLiteral("%1 is no field of the Event Details that takes %2").arg(field, command.texts.value(1)));
    return {{}, {}, field, *shown};
}

core::Applied applyAddName(core::ScreenState &screen, const core::Command &command)
{
    const QString list = command.texts.value(0);
    const QString name = command.texts.value(1);
    core::PickLists &lists = screen.pickLists;
    // A list other than Organiser or Setter is refused before any list is changed.
    if (list == u"Organiser")
        core::PickLists::insertSorted(lists.organisers, name);
    else if (list != u"Setter")
        return core::Applied::refused(QStringLiteral("%1 is no list of names").arg(list));
    core::PickLists::insertSorted(lists.setters, name);
    // The history names the command "Add Organiser" or "Add Setter" and shows the added name.
    return {{}, QStringLiteral("Add ") + list, {}, name};
}

core::Applied applyNumberOfCourses(core::Event &event, const core::Command &command)
{
    // The command's row carries the count. The history shows the count read back from the event
    // afterwards, not the requested one.
    setCourseCount(event, command.row);
    return {{}, {}, QStringLiteral("No. of Courses"), QString::number(event.details.numberOfCourses)};
}

core::Applied applyEventType(core::Event &event, const core::Command &command)
{
    // row is an index into EventDetails::eventTypes; an index outside that list is refused before
    // takeEventType can use it.
    if (command.row < 0 || command.row >= core::EventDetails::eventTypes.size())
        return core::Applied::refused(QStringLiteral("There is no event type %1").arg(command.row));
    takeEventType(event, command.row, command.texts);
    return {{}, {}, QStringLiteral("Event Type"), core::EventDetails::eventTypes.value(event.details.eventType)};
}

} // namespace setup
