#pragma once

#include "engine/backup/SetFiles.h"
#include "engine/command/History.h"
#include "engine/core/RunData.h"
#include "engine/core/SleepWatch.h"
#include "engine/live/LiveSite.h"

#include <QMainWindow>

#include <memory>

class GridView;
class TableMenu;
class GroupPanel;
class QAction;
class HelpWindow;
class QButtonGroup;
namespace core {
class Prompter;
}
namespace journal {
class EventJournal;
struct Input;
struct KeptBeside;
} // namespace journal
namespace timing {
class ToneOutput;
}
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLockFile;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class SplashPanel;
class EventHistoryWindow;
class SecondaryWindows;
class LivePanel;
class QTimer;

// The main window: owns the event's data for the whole run and shows it on five pages, Event
// Details, Entered, Pre-Entry List, Started and Finished. Each handler hands its work to an
// operation over the data and then shows the result.
class TDezi5Frm : public QMainWindow
{
    Q_OBJECT

public:
    // Used at start-up by createProgram and main, and by the benchmarks, tests and screenshot tour.
    // Runs the start-up on the program directory. Without a configuration file the operator is
    // told so and startedUp() is false: the program must end.
    explicit TDezi5Frm(const QString &programDir, core::Prompter *prompter = nullptr, QWidget *parent = nullptr);
    ~TDezi5Frm() override;

    bool startedUp() const { return m_startedUp; }
    SecondaryWindows &secondaryWindows() { return *m_windows; }
    // A start-up that cannot go on after all (the member name list is to be located first).
    void abandonStartUp() { m_startedUp = false; }

    // What the tests and the screenshot tour read and replace.
    enum Page { EventDetailsPage, EnteredPage, PreEntryPage, StartedPage, FinishedPage };
    core::Event &event() { return m_run.event; }
    core::ScreenState &screenState() { return m_run.screen; }
    const core::RunPaths &paths() const { return m_run.paths; }
    core::Prompter &prompter() { return *m_prompter; }
    QTabWidget *pages() const { return m_pages; }
    // Where the start signal and the finish beep sound (tests give their own).
    void setToneOutputs(std::unique_ptr<timing::ToneOutput> startSignal,
                        std::unique_ptr<timing::ToneOutput> finishBeep);
    // How the window tells that the computer slept (tests give their own clocks).
    void setSleepWatch(const core::SleepWatch &watch) { m_sleepWatch = watch; }
    const journal::EventJournal *journal() const { return m_journal.get(); }
    const command::History *history() const { return m_history.get(); }
    const LivePanel *livePanel() const { return m_livePanel; }

public slots:
    // Handlers the tests and the screenshot tour press directly, as the operator would.
    void StartBtnClick();
    void TimerStatus1Click();
    void DismissBtnClick();
    void SetasGroup1Click();
    void LoadBtnClick();
    void EntListButtonClick(int column, int row);
    void UpFinBtnClick();
    void ResBtnClick();
    // The operator hears once of each sleep of the computer while the race clock ran.
    void lookForSleep();
    void UndoActionTriggered();
    void RedoActionTriggered();
    void HistoryActionTriggered();

protected:
    // The Quit buttons and the close box run the quit procedure; the window closes only when
    // the operator confirms it.
    void closeEvent(QCloseEvent *event) override;

private slots:
    void EvTypSelExit();
    void NumCsChange(int courses);
    void OrgNExit();
    void AddP1BtnClick();
    void AddP2BtnClick();
    void CommentChange();
    void TimerONClick();
    void ExitBtnClick();
    void HelpBtnClick();
    void AddBtnClick();
    void GOKBtnClick();
    void AddSelectedtoGroup1Click();
    void EntListComboObjectChange(int column, int row);
    void PreBtnClick();
    void InitBtnClick();
    void EntListCheckBoxChange(int column, int row, bool checked);
    void StartListButtonClick(int column, int row);
    void StartListCheckBoxChange(int column, int row, bool checked);
    void FnshrBtnClick();
    void FnshrKeyPress();
    void FinTbleComboChange(int column, int row);
    void ResettoEntrylevel1Click();
    void ResettoStartedlevel1Click();
    void ResetFinClick();
    void RecalculateStartedTime();
    void RecalculateFinishedTime();
    void ResetSSIstatus1Click();
    void DeleteEntrant1Click();
    void DeleteFinisherEntry1Click();
    void PasteStartedTime();
    void PasteFinishedTime();
    void BackUpBtnClick();
    void SaveSupBtnClick();
    void RestoreBtnClick();
    void LoadSupBtnClick();
    void NomadsBtnClick();
    void HowFastarethey1Click();
    void CalculateOTimefromTime1Click();
    // Brings the journal up to the event; runs whenever the window has done its work and waits
    // for the operator, so that no handler can leave a change unrecorded.
    void recordInJournal();

private:
    // The window's first size: as designed where the screen has room, else the screen's room.
    QSize firstSize() const;
    QWidget *buildEventDetailsPage();
    // The Event Details page's parts, made in tab order.
    QFormLayout *eventDetailsForm(QWidget *details);
    void createEventDetailsFields(QWidget *details);
    QGroupBox *startBeepBox(QWidget *details);
    void createCourseTable(QWidget *details);
    QToolButton *helpButton(QWidget *details);
    QHBoxLayout *eventDetailsButtonRow();
    void layOutEventDetails(QWidget *details, QFormLayout *form, QToolButton *help, QHBoxLayout *buttons);
    // The four participant pages, built into their tabs the first time anything needs them.
    void buildParticipantPages();
    QWidget *buildEnteredPage();
    QWidget *buildPreEntryPage();
    QWidget *buildStartedPage();
    QWidget *buildFinishedPage();
    QWidget *systemClock();
    QWidget *surnameFinder(const QString &objectName, GridView *view);
    void buildStartedMenu();
    void buildFinishedMenu();
    QPushButton *pageButton(const QString &objectName, const QString &caption);
    void connectDetailsEditing();
    // The open group panel follows every change of the Entered table, each tick kept on its row.
    void refreshGroupPanel();
    QAction *menuEntry(TableMenu *menu, const QString &objectName, const QString &caption);
    void addTimerStatusEntry(TableMenu *menu);

    // Every operator command that changes the event: begun before its first question, and ended
    // when it is whole, with its record in the history and the journal. The journal records
    // nothing while a command is in progress.
    struct CommandText
    {
        QString participants;
        QString description;
    };
    void keepApartFromCommand();
    void recordCommand(const QString &name, const QString &participants, const QString &description,
                       command::History::Undoable undoable = command::History::Undoable::Yes);
    // A command begins before its work, or, for a cell typed or picked, with the edit the table
    // has already taken.
    enum class CommandStart { BeforeWork, WithTheTypedCell };
    void runCommand(const QString &name, const std::function<CommandText()> &work,
                    command::History::Undoable undoable = command::History::Undoable::Yes,
                    CommandStart start = CommandStart::BeforeWork);
    void correctRow(const QString &name, GridView *view, const std::function<void(int row)> &correct);
    // A field of the event details typed into: the typing into one field is one command.
    void detailTyped(const QString &field, const QString &value);
    // A cell typed into a table whose edit starts no operation.
    void recordTypedCell(const GridView *view, int column, int row);
    void createCommandBar();
    // The history of the run, from the lines a recovered journal kept.
    void startHistory(const journal::KeptBeside &recovered);
    void showLastCommand();
    void stepThroughHistory(command::Record::Kind kind);

    // Live results: the pages follow each change; a press of the officials' finish button reads
    // the race clock when it arrives, is kept in the journal's inbox before the phone hears of it,
    // and waits with the other inputs to put the time on the scratch pad as its own command.
    // Presses a recovered journal had not applied yet are applied after the recovery.
    void createLivePanel(QWidget *details);
    void tellPhonesOfChange();
    live::PadPress finishFromPhone(const QString &phone);
    bool keepPhoneFinish(const journal::Input &press, QString &error);
    void putPhoneFinishesOnPad();
    // A START whose signal has ended, and the phones' presses, wait while a command or a question
    // is under way, so that no row moves under it; then each is a command of its own, in the
    // order they came (a waiting START's signal ended before any press still waiting).
    void applyWaitingInputs();
    void applyRecoveredInputs(const journal::KeptBeside &recovered);

    // Shows the data as the operations left it.
    void showDetails();
    void showPickLists();
    void showEventState();
    void showRestored(bool changed);
    void writeSetCommand(const QString &name, backup::SetKind kind);
    // Everything of the event and the window's state anew, as after a recovery or an Undo.
    void showWholeEvent();
    void showRecovered();
    void startJournal(bool recovered);
    // The run's end through Quit: the journal records what is left and is marked ended.
    void endJournal();
    // The window goes without a Quit: the journal is closed as it stands, to be offered again.
    void closeJournal();

    core::RunData m_run;
    std::unique_ptr<core::Prompter> m_ownPrompter;
    core::Prompter *m_prompter = nullptr;
    bool m_startedUp = false;
    bool m_quitConfirmed = false;
    std::unique_ptr<QLockFile> m_folderLock; // held until the journal has closed
    std::unique_ptr<SecondaryWindows> m_windows;
    std::unique_ptr<timing::ToneOutput> m_startSignal;
    std::unique_ptr<timing::ToneOutput> m_finishBeep;
    std::unique_ptr<journal::EventJournal> m_journal;
    bool m_recording = false;
    std::unique_ptr<command::History> m_history;
    int m_commandDepth = 0;
    EventHistoryWindow *m_historyWindow = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_historyAction = nullptr;
    QLabel *m_lastCommand = nullptr;
    bool m_journalFailing = false;
    core::SleepWatch m_sleepWatch;

    QTabWidget *m_pages = nullptr;
    SplashPanel *m_splash = nullptr;
    HelpWindow *m_help = nullptr;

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
    GridView *m_courseTable = nullptr;

    GridView *m_entered = nullptr;
    GridView *m_started = nullptr;
    GridView *m_finished = nullptr;
    GridView *m_scratchPad = nullptr;
    GridView *m_preEntries = nullptr;
    GroupPanel *m_groupPanel = nullptr;
    quint64 m_groupPanelStamp = 0; // the Entered table's stamp when the panel's list was last made
    QPushButton *m_timerSwitch = nullptr;

    struct PhoneFinish
    {
        QString time;
        QString phone;
        qint64 inboxEntry = 0; // its number in the journal's inbox
    };
    struct EndedStart
    {
        std::optional<QString> start; // the race clock's time when the signal ended
        QString participant;
        QString course;
    };
    std::optional<EndedStart> m_endedStart; // a START whose signal ended while the operator was busy
    LivePanel *m_livePanel = nullptr;
    std::vector<PhoneFinish> m_phoneFinishes; // times read, waiting for the operator's command to end
    std::vector<qint64> m_appliedInputs;      // inbox entries applied since the journal last recorded
    QTimer *m_inputWait = nullptr;
};
