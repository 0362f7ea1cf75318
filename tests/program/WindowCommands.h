#pragma once

#include <QByteArray>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

class TDezi5Frm;

// For the program in a child process: one line on standard output, at once.
void sayLine(const QString &line);

// The main window driven by a command a line on standard input, each made through the window's
// handlers and dialogs as the operator would, and answered "done <line>" once made ("unknown
// <line>" for one it does not know). A problem working the windows is said as "problem ...":
//
//   setup                             the event set up and started, its timer switched on
//   share publish|join STATION DB     Share Event, as the operator fills its dialog in; to join,
//                                     the one event the database lists
//   add SURNAME FIRST COURSE          Add Entrant, a new name
//   start SURNAME | finish SURNAME    START on the Entered page, FINISH on the Started page
//   dump                              the participant tables, "table|identity|cells" a row a line,
//                                     then "status " and the status bar's word on the link, and
//                                     "pages " and the pages shown, "|" between them
//   quit
//
// The end of the input ends the program.
class WindowCommands
{
public:
    explicit WindowCommands(TDezi5Frm &window);

private:
    void readSome();
    // Makes one command; false for a line it does not know.
    bool make(const QStringList &words);
    void setUp();
    void share(bool join, const QString &station, const QString &database);
    void add(const QString &surname, const QString &firstName, const QString &course);
    void dump();

    TDezi5Frm &m_window;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
};
