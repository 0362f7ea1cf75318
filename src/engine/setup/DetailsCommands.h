#pragma once

#include "engine/core/Command.h"

namespace core {
struct Event;
struct ScreenState;
} // namespace core

namespace setup {

// The commands of the Event Details page.

// A keystroke into a field (EventDetails): the field and its whole new text.
core::Command fieldTyped(const QString &field, const QString &text);
// "+" beside the Organiser or the Setter (AddName): the list and the name.
core::Command nameAdded(const QString &list, const QString &name);

// A field typed into (EventDetails), named as the history names it: "Event Name", "Event Map",
// "Organiser", "Setter", "Club", "Event Date", "Score", "Start Beep" or "Comments". The field
// takes the command's text whole; control characters typed or pasted into a text are dropped.
// The history line names the field and shows what it holds now (of the comments, the last line).
core::Applied applyEventDetails(core::Event &event, const core::Command &command);

// "+" beside the Organiser or the Setter (AddName): the name joins the setter list, and an
// organiser's the organiser list too. Names already there are added again.
core::Applied applyAddName(core::ScreenState &screen, const core::Command &command);

// The No. of Courses box (NumberOfCourses): the course table sized to that many courses.
core::Applied applyNumberOfCourses(core::Event &event, const core::Command &command);

// The Type of Event box (EventType): the type and its course names.
core::Applied applyEventType(core::Event &event, const core::Command &command);

} // namespace setup
