#pragma once

#include "engine/share/Sharing.h"
#include "gui/share/TShareDlg.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class CommandBar;
class EnteredPage;
class EventDetailsPage;
class FinishedPage;
class GridView;
class HelpWindow;
class PreEntryPage;
class QLockFile;
class QTabWidget;
class QToolButton;
class SecondaryWindows;
class ShareStatusLabel;
class StartedPage;
namespace core {
class Prompter;
}
namespace event {
class Session;
struct Changes;
} // namespace event

// The main window: five pages, Event Details, Entered, Pre-Entry List, Started and Finished, over
// the one event session that holds the event. Each handler hands its work to the session, as a
// command of the operator's or an input that carries a moment; the pages show what the session
// tells them changed.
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
    // A start-up that cannot go on after all (the member name list is to be located first).
    void abandonStartUp() { m_startedUp = false; }
    SecondaryWindows &secondaryWindows() { return *m_windows; }
    event::Session &session() { return *m_session; }

    enum Page { EventDetailsPage, EnteredPage, PreEntryPage, StartedPage, FinishedPage };

    QTabWidget *pages() const { return m_pages; }

    // A shared event. "List Events" of the Share Event dialog asks listEvents: the database named,
    // unless a test gives its own.
    void setEventLister(TShareDlg::EventLister listEvents) { m_listEvents = std::move(listEvents); }
    // The status bar's word on how the station stands with the shared event.
    ShareStatusLabel *shareStatus() const { return m_shareStatus; }
    // Lists the commands the shared event refused in their window, brought to the front; the
    // status bar's "Refused" opens it again.
    void showRefusals(const std::vector<share::Refusal> &refusals);

public slots:
    // The handlers of the pages' controls; the tests and the screenshot tour press them directly,
    // as the operator would.
    void StartBtnClick();
    void EvTypSelExit();
    void NumCsChange(int courses);
    void OrgNExit();
    void AddP1BtnClick();
    void AddP2BtnClick();
    void CommentChange();
    void PreBtnClick();
    void RestoreBtnClick();
    void LoadSupBtnClick();
    void SaveSupBtnClick();
    void ShareBtnClick();
    void HelpBtnClick();
    void DismissBtnClick();
    void ExitBtnClick();

    void TimerONClick();
    void TimerStatus1Click();
    void AddBtnClick();
    void SetasGroup1Click();
    void AddSelectedtoGroup1Click();
    void GOKBtnClick();
    void EntListButtonClick(int column, int row);
    void EntListCheckBoxChange(int column, int row, bool checked);
    void EntListComboObjectChange(int column, int row, const QString &text);
    void ResetSSIstatus1Click();
    void DeleteEntrant1Click();
    void BackUpBtnClick();

    void InitBtnClick();
    void LoadBtnClick();

    void StartListButtonClick(int column, int row);
    void StartListCheckBoxChange(int column, int row, bool checked);
    void FnshrBtnClick();
    void FinTbleComboChange(int column, int row, const QString &text);
    void UpFinBtnClick();
    void ResettoEntrylevel1Click();
    void ResettoStartedlevel1Click();
    void RecalculateStartedTime();
    void PasteStartedTime();

    void ResBtnClick();
    void NomadsBtnClick();
    void ResetFinClick();
    void RecalculateFinishedTime();
    void DeleteFinisherEntry1Click();
    void HowFastarethey1Click();
    void CalculateOTimefromTime1Click();
    void PasteFinishedTime();

protected:
    // The Quit buttons and the close box run the quit procedure; the window closes only when
    // the operator confirms it.
    void closeEvent(QCloseEvent *event) override;

private:
    // The four participant pages, built into their tabs the first time anything needs them.
    void buildParticipantPages();
    // The window's title and the pages' captions as the event stands.
    void showEventState(const event::Changes &changes);
    // The quit procedure's questions; true when the operator confirmed.
    bool askToQuit();
    // A start signal began or ended: the word of a START not taken goes once it has ended.
    void showStartSignalState();
    // F1: the help at the section of the page, dialog or window the key was pressed on.
    void showHelpFor(QWidget *where);
    // The correction a slot of the participant tables' menus makes, on the current row of its
    // table: its questions asked first, then its command made.
    void correctCurrentRow(void (TDezi5Frm::*slot)());
    // The shared event's word and the "Refused" button, in the status bar.
    void addShareStatus();
    void shareAgain();

    std::unique_ptr<core::Prompter> m_ownPrompter;
    core::Prompter *m_prompter = nullptr;
    std::unique_ptr<QLockFile> m_folderLock; // held until the journal has closed
    std::unique_ptr<event::Session> m_session;
    std::unique_ptr<SecondaryWindows> m_windows;
    bool m_startedUp = false;
    bool m_quitConfirmed = false;
    bool m_questionOpen = false; // a question of the window's own holds the inputs, as a dialog does

    QTabWidget *m_pages = nullptr;
    ::EventDetailsPage *m_details = nullptr;
    ::EnteredPage *m_entered = nullptr;
    ::PreEntryPage *m_preEntries = nullptr;
    ::StartedPage *m_started = nullptr;
    ::FinishedPage *m_finished = nullptr;
    CommandBar *m_commandBar = nullptr;
    HelpWindow *m_help = nullptr;
    TShareDlg::EventLister m_listEvents;
    ShareStatusLabel *m_shareStatus = nullptr;
    QToolButton *m_refusedButton = nullptr;
};
