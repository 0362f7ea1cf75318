#include "Recovery.h"

#include "JournalFiles.h"
#include "JournalReader.h"
#include "core/EventData.h"
#include "core/Prompter.h"

#include <QDir>
#include <QFileInfo>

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
    return QStringLiteral("The program did not end through Quit last time.;Event: %1;Last recorded action at %2;"
                          "Entered %3, started %4, finished %5")
        .arg(name, momentText(s.lastActionAt, now))
        .arg(s.entered)
        .arg(s.started)
        .arg(s.finished);
}

// A journal put aside keeps its records; the operator hears of it only when it could not be moved.
void putAside(const QString &path, const QString &why, Prompter &prompter, const QDateTime &now)
{
    QString error;
    if (JournalFiles::setAside(path, why, now, error).isEmpty())
        prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"),
                           QDir::toNativeSeparators(path) + QStringLiteral(";The journal cannot be put aside;") + error,
                           QStringLiteral("OK"));
}

} // namespace

bool OfferRecovery(EventData &event, Prompter &prompter, const QDateTime &now)
{
    for (const QString &path : JournalFiles::journalsIn(event.backuppath)) {
        JournalImage image = readJournal(path);
        switch (image.status) {
        case JournalImage::Status::Ended:
            continue;
        case JournalImage::Status::Empty:
            putAside(path, QStringLiteral("nothing recorded"), prompter, now);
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
        takeJournalImage(event, std::move(image));
        putAside(path, QStringLiteral("recovered"), prompter, now);
        return true;
    }
    return false;
}
