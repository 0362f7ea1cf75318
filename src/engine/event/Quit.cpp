/*
 * Decides whether the program may end. It refuses while a start signal sounds, warns about unsaved
 * or stale results, asks for confirmation, then writes the pick lists back before it stops the
 * clock. Each refusal or cancelled dialog returns false before anything is written.
 */
#include "Quit.h"

#include "engine/core/IniFile.h"
#include "engine/core/Prompter.h"
#include "engine/core/RunData.h"
#include "engine/timing/Starting.h"

#include <QDir>

namespace event {

namespace {

std::vector<core::IniFile::Entry> numberedEntries(const QString &keyRoot, const QStringList &names)
{
    std::vector<core::IniFile::Entry> entries;
    entries.reserve(size_t(names.size()));
    // Keys count from 1: root "Sett" with names A and B gives Sett1=A and Sett2=B, in list order.
    for (qsizetype i = 0; i < names.size(); ++i)
        entries.emplace_back(keyRoot + QString::number(i + 1), names[i]);
    return entries;
}

} // namespace

bool quitProgram(core::RunData &run, core::Prompter &prompter, const QStringList &staleResultFiles)
{
    // A START is recorded when its signal ends: the program stays until it has.
    if (timing::startSignalSounding(run.screen)) {
        prompter.notice(QStringLiteral("Wait until the start signal has ended"));
        return false;
    }
    // One button set serves both dialogs; only an answer of 'Q' goes on, and any other answer
    // keeps the program running.
    const QString buttons = QStringLiteral("Cancel Quit_Program ");
    QStringList warning;
    if (!run.event.csvResultsSaved)
        warning << QStringLiteral("Event results have not been saved.");
    if (!staleResultFiles.isEmpty()) {
        warning << QStringLiteral("The results have changed since these files were saved, and they no longer "
                                  "match:");
        for (const QString &path : staleResultFiles)
            warning << QDir::toNativeSeparators(path);
    }
    // The warning dialog appears only when there is something to warn about; the confirmation is
    // always asked.
    if (!warning.isEmpty() &&
        prompter.msgDialog(QStringLiteral("RESULTS WARNING!!"), QStringLiteral("!"),
                           warning.join(u';') + QStringLiteral(";What action do you want to take?"), buttons) != u'Q')
        return false;
    if (prompter.msgDialog(QStringLiteral("Shut Down Quillfen program"), QStringLiteral("?"),
                           QStringLiteral("Are you sure? Please Confirm"), buttons) != u'Q')
        return false;

    // Both sections go into the file in one replacement: a failure leaves it as it was.
    QString error;
    const core::IniFile ini(run.paths.configFile);
    if (!ini.replaceSections(
            {{QStringLiteral("Setters"), numberedEntries(QStringLiteral("Sett"), run.screen.pickLists.setters)},
             {QStringLiteral("Organisers"), numberedEntries(QStringLiteral("Orgs"), run.screen.pickLists.organisers)}},
            error)) {
        prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"),
                           QStringLiteral("Unable to write to %1;%2").arg(QDir::toNativeSeparators(ini.path()), error),
                           QStringLiteral("OK"));
        return false; // the clock runs on: finishers may still arrive while the file is put right
    }
    // Reached only once both sections have been written.
    run.event.clock.stop();
    return true;
}

} // namespace event
