#pragma once

#include "engine/results/ResultsState.h"

#include <QDialog>

#include <functional>
#include <memory>

class GridView;
namespace core {
class Prompter;
}
class QLineEdit;
class QPlainTextEdit;
class QSlider;
class QTabWidget;

// The results window "Event Results": the results table of the last Produce Results and the
// three outputs built from it, the text report, the SI-format grid and the Eventor XML result
// list, each on its page with the means to save it; the text page also saves the results as a
// web page. The outputs are built again each time the
// window becomes active, and after the results table has been edited when another page is
// chosen; the SI grid of a build is made when its page is first shown (or SAVE SI needs it).
// The text pages hold the only copy of their texts. Created once and reused for every Produce
// Results; closed, it holds none of the results.
class TResv5Frm : public QDialog
{
    Q_OBJECT

public:
    // Used by the main window's Produce Results and the tests.
    enum Page { ResultsTablePage, TextPage, SiPage, XmlPage };

    // Without a prompter the window asks its questions in real dialogs of its own.
    explicit TResv5Frm(QWidget *parent = nullptr, core::Prompter *prompter = nullptr);
    ~TResv5Frm() override;

    // Produce Results: takes the hand-over and shows the window modally until it is closed. The
    // page in front is the XML page at the first opening, later the one last left in front.
    int showResults(const results::ResultsHandOver &handOver);
    // The flags to copy into textResultsSaved and csvResultsSaved once the window has closed.
    results::SavedFlags savedFlags() const { return m_state.saved; }

    results::ResultsState &state() { return m_state; }
    const results::ResultsState &state() const { return m_state; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void FormActivate();
    void ExitBtnClick();
    void SaveBtnClick();
    void SaveHtmlBtnClick();
    void PrntBtnClick();
    void ClipBtnClick();
    void FontValChange(int pointSize);
    void SveSIBtnClick();
    void SxmlBtnClick();
    void FndBtnClick();

private:
    QWidget *buildResultsTablePage();
    QWidget *buildTextPage();
    QWidget *buildSiPage();
    QWidget *buildXmlPage();
    // Runs work that may open dialogs of this window: coming back from them is no activation
    // that calls for a new build.
    void withOwnDialogs(const std::function<void()> &work);
    void queueBuild();
    void showOutputs();
    void showSiRows();
    void showSiRowsIfDue();
    void releaseOutputs();
    void findNext(const QString &text, bool matchCase);

    results::ResultsState m_state;
    std::unique_ptr<core::Prompter> m_ownPrompter;
    core::Prompter *m_prompter = nullptr;
    bool m_handOverTaken = false;
    bool m_buildQueued = false;
    bool m_tableEdited = false;
    bool m_announcementDue = false; // the first build of a Produce Results says the XML is finished
    int m_ownDialogs = 0;
    bool m_backFromOwnDialog = false;
    bool m_openingActivationDue = false;
    bool m_leftForOwnWindow = false; // the last deactivation gave the front to a window of ours

    QTabWidget *m_pages = nullptr;
    GridView *m_results = nullptr;
    QPlainTextEdit *m_printout = nullptr;
    QSlider *m_fontSize = nullptr;
    GridView *m_si = nullptr;
    QPlainTextEdit *m_xml = nullptr;
    QLineEdit *m_findTarget = nullptr;
};
