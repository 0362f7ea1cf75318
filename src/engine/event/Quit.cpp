#include "Quit.h"

#include "engine/core/IniFile.h"
#include "engine/core/Prompter.h"
#include "engine/core/RunData.h"

#include <QDir>

namespace event {

namespace {

std::vector<core::IniFile::Entry> numberedEntries(const QString &keyRoot, const QStringList &names)
{
    std::vector<core::IniFile::Entry> entries;
    entries.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        entries.emplace_back(keyRoot + QString::number(i + 1), names[i]);
    return entries;
}

} // namespace

bool quitProgram(core::RunData &run, core::Prompter &prompter)
{
    const QString buttons = QStringLiteral("Cancel Quit_Program ");
    if (!run.event.csvResultsSaved &&
        prompter.msgDialog(QStringLiteral("RESULTS WARNING!!"), QStringLiteral("!"),
                           QStringLiteral("Event results have not been saved.;What action do you want to take?"),
                           buttons) != u'Q')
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
    run.event.clock.stop();
    return true;
}

} // namespace event
