#pragma once

#include "engine/share/LogEntry.h"
#include "engine/share/Sharing.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// "Share Event": where this station shares its event (the database, as a libpq connection string
// or URI, and the station's name in the event's log) and whether it publishes its own event there
// or joins one the database holds, picked from the database's list. The dialog only chooses; the
// main window keeps the choice and shares the event.
class TShareDlg : public QDialog
{
    Q_OBJECT

public:
    // The events a database holds, newest first; nothing, with the reason, when it cannot be read.
    using EventLister =
        std::function<std::optional<std::vector<share::SharedEvent>>(const QString &database, QString &error)>;

    // Opens on the settings the configuration keeps; "List Events" asks listEvents.
    TShareDlg(const share::Settings &settings, EventLister listEvents, QWidget *parent = nullptr);

    share::Settings settings() const;
    share::Role role() const;
    // The event picked to join; empty for Publish.
    QString eventIdentity() const;

public slots:
    // OK: refused, with the reason in the dialog, while the database text holds a password.
    void accept() override;

private slots:
    void ShareListClick();

private:
    void databaseChanged();
    // The list for Join only; OK once the database and the station are named and, to join, an
    // event is picked.
    void updateControls();
    void showMessage(const QString &message);

    EventLister m_listEvents;
    QLineEdit *m_database = nullptr;
    QLineEdit *m_station = nullptr;
    QRadioButton *m_publish = nullptr;
    QRadioButton *m_join = nullptr;
    QPushButton *m_list = nullptr;
    QTreeWidget *m_events = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_ok = nullptr;
};
