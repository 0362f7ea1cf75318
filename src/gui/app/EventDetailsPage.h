#pragma once

#include <QWidget>

class GridView;
class LivePanel;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;
class SplashPanel;
class TDezi5Frm;
namespace event {
class Session;
struct Changes;
} // namespace event

// The Event Details page of the main window: the event's details, the course table, live results,
// the set-up buttons and the splash panel over them. A field typed into changes the event through
// the session, one command of the history for each field; the buttons call the window's handlers.
class EventDetailsPage : public QWidget
{
    Q_OBJECT

public:
    EventDetailsPage(event::Session &session, TDezi5Frm *window);

    SplashPanel *splash() const { return m_splash; }
    GridView *courseTable() const { return m_courseTable; }
    int chosenEventType() const;
    QString commentText() const;
    // Under the start beep options: that the sound output failed, why, and what to check, until
    // a tone is heard again (an empty warning).
    void showSoundWarning(const QString &warning);

private:
    QFormLayout *form(TDezi5Frm *window);
    void createFields();
    QGroupBox *startBeepBox();
    QToolButton *helpButton(TDezi5Frm *window);
    QHBoxLayout *buttonRow(TDezi5Frm *window);
    void layOut(QWidget *details, QFormLayout *form, QToolButton *help, QHBoxLayout *buttons);
    void connectTyping(TDezi5Frm *window);
    void show(const event::Changes &changes);
    void showDetails();
    void showPickLists();

    event::Session &m_session;
    QComboBox *m_eventName = nullptr;
    QComboBox *m_map = nullptr;
    QDateEdit *m_date = nullptr;
    QComboBox *m_organiser = nullptr;
    QComboBox *m_setter = nullptr;
    QComboBox *m_club = nullptr;
    QComboBox *m_eventType = nullptr;
    QSpinBox *m_courses = nullptr;
    QCheckBox *m_score = nullptr;
    QPlainTextEdit *m_comment = nullptr;
    QButtonGroup *m_beepOptions = nullptr;
    QLabel *m_soundWarning = nullptr;
    GridView *m_courseTable = nullptr;
    LivePanel *m_livePanel = nullptr;
    SplashPanel *m_splash = nullptr;
};
