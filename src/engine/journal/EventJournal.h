#pragma once

#include "Inbox.h"
#include "JournalFiles.h"
#include "LayoutChunks.h"
#include "RowBlocks.h"
#include "SqliteDatabase.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

namespace core {
struct Event;
struct ScreenState;
} // namespace core

namespace journal {

// The journal of one run of the program: an SQLite database in write-ahead-log mode in the
// backup folder that holds the event as it stood after the last recorded action. Each record
// compares the event with what the journal holds and writes, in one transaction, only what
// differs: the rows whose stamps moved (a row is kept once under its stamp, in blocks of rows, see
// RowBlocks.h; each table as the list of its rows' stamps in chunks, see LayoutChunks.h, of which
// only the chunks that changed are written), and the plain fields whole when they changed. A crash at any moment leaves
// the journal at the end of an action, never inside one; after each action the log is moved into the database file,
// which therefore holds every action by itself.
class EventJournal
{
public:
    // A journal for a run that began at runStarted; nothing is written before the first record.
    // origin says how the run's event began: "fresh", or "recovered" from an earlier journal.
    EventJournal(QString folder, QDateTime runStarted, QString origin);

    // Brings the journal up to the event: creates the file at the first call, writes what
    // changed, and moves the file to the event's name once it has a file-name root. False, with
    // the reason in the operator's words in error, when the journal could not be written; the
    // next record sets the journal up again in the same file and writes the event whole.
    //
    // The lines of the event's history go into the same record, each by its place in the history
    // (a line already at that place is replaced): a recovery brings back the history with the
    // event, never one without the other.
    //
    // The inputs the action applied, by their numbers in the inbox, are marked applied in the same
    // record.
    using HistoryLines = std::vector<std::pair<qint64, QByteArray>>;
    bool record(const core::Event &event, const core::ScreenState &screen, const QDateTime &now, QString &error,
                const HistoryLines &history = {}, const std::vector<qint64> &appliedInputs = {});

    // Keeps an input in the journal's inbox, in a transaction of its own, the moment it arrives:
    // its number in the inbox, or nothing, with the reason in error, when it could not be written
    // (then the journal is set up again at the next record, as after a failed action).
    std::optional<qint64> receive(const Input &input, QString &error);
    // The file may hold less of the history than was written (the journal was set up anew): the
    // next record should carry every line.
    bool needsWholeHistory() const { return m_rewriteAll || !m_db.isOpen(); }

    // A shared event's place in its log (share::Place as bytes), written with the next record and
    // recovered with the event it belongs to.
    void keepShared(const QByteArray &state) { m_shared = state; }
    // The history was taken back to `length` lines (a shared event rebuilt in the log's order):
    // the lines after them go with the next record.
    void shortenHistory(qint64 length) { m_historyLength = length; }

    // The end of the run through Quit: the journal is marked as ended and closed, and a start-up
    // after it finds nothing to recover.
    void end();

    const QString &path() const { return m_path; }
    qint64 actions() const { return m_actions; }

    // How long an action waits for the disk. The program waits until the action is on the disk,
    // so that a power cut loses nothing recorded; a journal that only has to survive the
    // program's own crash can leave the writing to the system (the benchmarks compare the two).
    enum class Durability { SurvivesPowerCut, SurvivesCrash };
    void setDurability(Durability durability) { m_durability = durability; }

private:
    struct TableState
    {
        quint64 stamp = 0;
        QByteArray settings;
        std::vector<quint64> layout;
        std::vector<quint64> chunks; // the keys of the layout's chunks
        bool written = false;
    };
    // What changed in the tables since the last record: the tables to write again, by how many
    // uses each row record grows or shrinks, the blocks of the rows that are new, and the same of
    // the chunks of the tables' layouts.
    struct TableChange
    {
        int slot;
        TableState next;
        bool rewrite;
    };
    struct RowAt
    {
        quint64 stamp;
        int slot;
        int row;
    };
    struct Changes
    {
        std::vector<TableChange> tables;
        QHash<quint64, int> useChange;
        std::vector<RowAt> comingIn; // the rows a changed table has where its layout changed
        RowBlockStore::Change rows;
        ChunkStore::Change chunks;
        bool rewritesAny() const;
    };

    bool open(const QString &path, QString &error);
    QString freshPath(const QString &fileRoot) const;
    bool setUp(const QString &fileRoot, QString &error);
    bool follow(const QString &fileRoot, QString &error);
    bool write(const core::Event &event, const core::ScreenState &screen, const QDateTime &now, QString &error,
               const HistoryLines &history, const std::vector<qint64> &appliedInputs);
    Changes changesIn(const core::Event &event) const;
    void placeRows(const core::Event &event, Changes &changes) const;
    bool writeRecords(const core::Event &event, const Changes &changes, const QByteArray &fields, bool fieldsChanged,
                      const HistoryLines &history, const std::vector<qint64> &appliedInputs, const QDateTime &now);
    void keepWritten(Changes &changes, const QByteArray &fields);

    QString m_folder;
    QDateTime m_runStarted;
    QString m_origin;
    QString m_path;
    QString m_followedRoot; // the file-name root the journal's name was last seen to match
    Durability m_durability = Durability::SurvivesPowerCut;
    SqliteDatabase m_db;
    std::array<TableState, JournalTableCount> m_tables;
    QHash<quint64, int> m_rowUses; // how many table rows use each kept row record
    RowBlockStore m_rowBlocks;
    ChunkStore m_chunks;
    QByteArray m_fields;
    bool m_rewriteAll = true; // the next write replaces whatever the file holds
    qint64 m_actions = 0;
    qint64 m_identity; // carried by every action, so that a log of another journal is known
    QByteArray m_shared;
    QByteArray m_sharedWritten;
    std::optional<qint64> m_historyLength;
};

} // namespace journal
