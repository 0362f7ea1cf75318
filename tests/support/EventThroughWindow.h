#pragma once

#include "CrashImage.h"
#include "SessionFixture.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/CommandApply.h"
#include "engine/event/Session.h"
#include "engine/journal/EventJournal.h"
#include "engine/registration/EntryForm.h"
#include "gui/app/TDezi5Frm.h"

#include <QDir>
#include <QFileInfo>

#include <QStringList>

// Shows a participant page and turns to it, as the program does once the event has started: the
// page is built then, if it was not before.
inline void openParticipantPage(TDezi5Frm &window, TDezi5Frm::Page page)
{
    window.pages()->setTabVisible(page, true);
    window.pages()->setCurrentIndex(page);
}

// Sets an event up in the window (details, one course, Start Event) and enters the participants
// as the Add Entrant dialog closed with OK would, each with first name Tom on course Long.
inline void setUpAndEnter(TDezi5Frm &window, const QStringList &surnames)
{
    core::Event &event = fixtureEvent(window.session());
    event.details.eventName = QStringLiteral("Winter Parks Series");
    event.details.map = QStringLiteral("Riverside Park");
    event.details.organiser = QStringLiteral("Alison Thwaite");
    event.details.setter = QStringLiteral("Bob Hart");
    event.details.club = QStringLiteral("Brackenholt Orienteers");
    event.courseTable.setCell(core::CourseColumn::Name, 1, QStringLiteral("Long"));
    event.courseTable.setCell(core::CourseColumn::Length, 1, QStringLiteral("5.2"));
    event.courseTable.setCell(core::CourseColumn::Controls, 1, QStringLiteral("12"));
    window.StartBtnClick();
    for (const QString &surname : surnames) {
        registration::EntryForm form;
        form.surname = surname;
        form.firstName = QStringLiteral("Tom");
        form.course = QStringLiteral("Long");
        event::applyCommand(event, window.session().screen(), registration::addEntrant(form));
    }
}

// Leaves the window's journal, as a crash at this moment would, in the backup folder of another
// program folder, where that program's start-up finds it.
inline void leaveJournalOfCrashIn(TDezi5Frm &window, const QString &programDir)
{
    const QString journal = window.session().journal()->path();
    const QDir backups(QDir(programDir).filePath(QStringLiteral("Backup Files")));
    QDir().mkpath(backups.path());
    copyCrashImage(journal, backups.filePath(QFileInfo(journal).fileName()));
}
