#pragma once

#include "engine/tools/OTimeCalc.h"
#include "gui/ui/QtPrompter.h"

#include <QDialog>

namespace core {
struct Event;
class Prompter;
} // namespace core
class QLineEdit;

// The O-Time calculator: times of day to O-Time and time differences. It lives for the whole
// run; its boxes and its caption carry over from one opening to the next.
class TTimeDlg : public QDialog
{
    Q_OBJECT

public:
    // Used by the main window's O-Time menu entries and the tests.
    explicit TTimeDlg(QWidget *parent = nullptr);

    // "Convert Time to O-Time" and "Calculate O-Time from Time": opens the calculator on the
    // race clock's switch-on time and waits until it is closed. Refused with a message, and not
    // shown, while the clock has no readable switch-on time.
    void showCalculator(const core::Event &event, core::Prompter &prompter);

private slots:
    void OKBtnClick();
    void CopyTimeBtnClick();
    void DiffCalcBtnClick();
    void AdvGlassButton1Click();
    void AdvGlassButton2Click();
    void AdvGlassButton3Click();
    void CancelBtnClick();

private:
    core::Prompter &prompter() { return m_prompter ? *m_prompter : m_ownPrompter; }
    void readBoxes();
    void showBoxes();

    tools::OTimeCalculator m_calc;
    core::Prompter *m_prompter = nullptr; // the one given at the last opening
    QtPrompter m_ownPrompter{this};

    QLineEdit *m_inpTime;
    QLineEdit *m_actTime;
    QLineEdit *m_time1;
    QLineEdit *m_time2;
    QLineEdit *m_timeDiff;
    QLineEdit *m_otDiff;
};
