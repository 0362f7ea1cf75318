#include "Recovery.h"

#include "JournalFiles.h"
#include "JournalReader.h"
#include "engine/core/Prompter.h"
#include "engine/core/RunData.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <vector>

namespace journal {

namespace {

const QString caption = QStringLiteral("Recover Event");

QString momentText(const QDateTime &moment, const QDateTime &now)
{
    const QString time = moment.time().toString(QStringLiteral("HH:mm:ss"));
    return moment.date() == now.date() ? time
                                       : time + QStringLiteral(" on ") + moment.toString(QStringLiteral("dd/MM/yyyy"));
}

QString question(const JournalSummary &s, const QDateTime &now)
{
    const QString name = s.eventName.isEmpty() ? QStringLiteral("(an event not yet named)") : s.eventName;
    const QString how = s.ended ? QStringLiteral("The program ended last time with times received and not recorded.")
                                : QStringLiteral("The program did not end through Quit last time.");
    return QStringLiteral("%1;Event: %2;Last recorded action at %3;Entered %4, started %5, finished %6")
        .arg(how, name, momentText(s.lastActionAt, now))
        .arg(s.entered)
        .arg(s.started)
        .arg(s.finished);
}

// A journal left where it is is listed, so that the operator hears of it once and is not offered
// its event again at every start.
void keepInPlace(const QString &path, core::Prompter &prompter)
{
    QString error;
    if (!JournalFiles::keepInPlace(path, error))
        prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"),
                           QDir::toNativeSeparators(path) +
                               QStringLiteral(";The list of journals kept in place cannot be written;") + error +
                               QStringLiteral(";The journal will be found again at the next start"),
                           QStringLiteral("OK"));
}

// A journal put aside keeps its records; the operator hears of it only when it could not be moved.
void putAside(const QString &path, const QString &why, core::Prompter &prompter, const QDateTime &now)
{
    QString error;
    if (!JournalFiles::setAside(path, why, now, error).isEmpty())
        return;
    prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"),
                       QDir::toNativeSeparators(path) + QStringLiteral(";The journal cannot be put aside;") + error +
                           QStringLiteral(";It stays where it is and is not offered again"),
                       QStringLiteral("OK"));
    keepInPlace(path, prompter);
}

// After a restart the race clock ran on by the time of day; a time of day that had moved against
// the race clock while it ran (a clock put back, or set right) makes that doubtful.
void tellOfDoubtfulClock(const core::RaceClock::Resumption &resumption, core::Prompter &prompter)
{
    constexpr qint64 momentMs = 2000;
    if (resumption.exact || qAbs(resumption.timeOfDayDriftMs) <= momentMs)
        return;
    const qint64 seconds = qAbs(resumption.timeOfDayDriftMs) / 1000;
    prompter.msgDialog(QStringLiteral("Race Clock"), QStringLiteral("!"),
                       QStringLiteral("The computer was restarted since the last recorded action;"
                                      "The race clock runs on by the computer's time of day, which was changed "
                                      "by %1 min %2 s while the race clock ran;"
                                      "Check the race clock against a watch before taking more times")
                           .arg(seconds / 60)
                           .arg(seconds % 60, 2, 10, QLatin1Char('0')),
                       QStringLiteral("OK"));
}

// When a journal's files were last written: its run's last action was in them by then.
QDateTime lastWritten(const QString &journal)
{
    const QDateTime file = QFileInfo(journal).lastModified();
    const QDateTime log = QFileInfo(journal + QStringLiteral("-wal")).lastModified();
    return log.isValid() && log > file ? log : file;
}

// The journals that may hold a run that did not end: those in place, then those put aside as
// recovered from whose event no run took up (a run that began by a recovery after their last
// action): a kill while an earlier version's recovery still spoke left such a one behind. The
// folder keeps the journals of every run and event before, so they are looked over in the order
// they were written: a run that took one up was written after it, most often the very next.
QStringList journalsToOffer(const QString &folder)
{
    QStringList offered = JournalFiles::journalsIn(folder);
    const QStringList aside = JournalFiles::recoveredAside(folder);
    if (aside.isEmpty())
        return offered;
    std::vector<std::pair<QDateTime, QString>> written; // every journal, by when it was last written
    for (const QString &path : JournalFiles::everyJournalIn(folder))
        written.emplace_back(lastWritten(path), path);
    std::sort(written.begin(), written.end());
    QHash<QString, JournalSummary> summaries;
    const auto summaryOf = [&summaries](const QString &path) {
        if (!summaries.contains(path))
            summaries.insert(path, readSummary(path));
        return summaries.value(path);
    };
    for (const QString &path : aside) {
        const QDateTime lastAction = summaryOf(path).lastActionAt;
        const QDateTime asideWritten = lastWritten(path);
        const auto later = std::partition_point(written.begin(), written.end(),
                                                [&asideWritten](const auto &run) { return run.first < asideWritten; });
        if (std::none_of(later, written.end(), [&](const std::pair<QDateTime, QString> &run) {
                const JournalSummary summary = summaryOf(run.second);
                return summary.recovered && summary.lastActionAt > lastAction;
            }))
            offered.append(path);
    }
    return offered;
}

} // namespace

void putAsideRecovered(const QString &path, core::Prompter &prompter, const QDateTime &now)
{
    putAside(path, QStringLiteral("recovered"), prompter, now);
}

bool offerRecovery(core::RunData &run, core::Prompter &prompter, const QDateTime &now, KeptBeside *kept)
{
    for (const QString &path : journalsToOffer(run.paths.backupFolder)) {
        JournalImage image = readJournal(path);
        switch (image.status) {
        case JournalImage::Status::Ended:
            continue;
        case JournalImage::Status::Empty:
            putAside(path, QStringLiteral("nothing recorded"), prompter, now);
            continue;
        case JournalImage::Status::Newer:
            prompter.msgDialog(caption, QStringLiteral("!"),
                               QStringLiteral("The journal %1 was written by a newer version of the program;"
                                              "It is left as it is, for that version to recover")
                                   .arg(QFileInfo(path).fileName()),
                               QStringLiteral("OK"));
            keepInPlace(path, prompter);
            continue;
        case JournalImage::Status::Damaged:
            prompter.msgDialog(caption, QStringLiteral("!"),
                               QStringLiteral("The journal %1 cannot be recovered;%2;It is kept aside, unchanged")
                                   .arg(QFileInfo(path).fileName(), image.problem),
                               QStringLiteral("OK"));
            putAside(path, QStringLiteral("damaged"), prompter, now);
            continue;
        case JournalImage::Status::Complete:
            break;
        }
        // A run that recorded nothing after its start-up left nothing to recover.
        if (image.summary.actions < 2 && !image.summary.recovered) {
            putAside(path, QStringLiteral("nothing recorded"), prompter, now);
            continue;
        }
        if (prompter.msgDialog(caption, QStringLiteral("?"), question(image.summary, now),
                               QStringLiteral("Recover Start_Afresh")) != u'R') {
            putAside(path, QStringLiteral("set aside"), prompter, now);
            return false;
        }
        // The journal stays where it is until the run's own journal holds the event (the session
        // puts it aside then): a kill while the recovery still tells the operator something finds
        // it at the next start, which offers the event again.
        if (kept)
            *kept = {std::move(image.history),
                     image.historyProblem,
                     std::move(image.inputs),
                     image.damagedInputs,
                     path,
                     image.shared};
        const core::RaceClock::Resumption resumption = takeJournalImage(run, std::move(image));
        tellOfDoubtfulClock(resumption, prompter);
        return true;
    }
    return false;
}

} // namespace journal
