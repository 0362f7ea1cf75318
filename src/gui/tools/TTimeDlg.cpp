/*
 * A modal time calculator with two parts: one converts a standard clock time to O-Time, the other
 * takes the difference of two clock times and converts that difference. The widgets only hold
 * text. Each action copies the boxes into m_calc with readBoxes, lets a tools function compute in
 * m_calc, and writes the results back with showBoxes. showCalculator opens the dialog only when
 * tools::openCalculator allows it for the event's clock. It then reports through calculatorClosed
 * whether the dialog ended accepted.
 */
#include "TTimeDlg.h"

#include "engine/core/Event.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Input boxes get an HH:MM:SS placeholder. The difference box is made without one but stays
// editable, because calculation fills it and the user may type over it before converting.
QLineEdit *timeBox(const QString &objectName, QWidget *parent, bool typed)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    if (typed)
        box->setPlaceholderText(QStringLiteral("HH:MM:SS"));
    return box;
}

// Result boxes are read-only but still selectable, so their values can be highlighted for copying.
QLineEdit *resultBox(const QString &objectName, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setReadOnly(true);
    return box;
}

QPushButton *button(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // Return calculates in the box it is pressed in; it never closes the calculator.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TTimeDlg::TTimeDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TTimeDlg"));
    // Takes the caption m_calc holds when the dialog is built; showCalculator sets it again after
    // openCalculator.
    setWindowTitle(m_calc.caption);
    setModal(true);

    auto *convert = new QGroupBox(QStringLiteral("Convert Standard Time to O-Time"), this);
    m_inpTime = timeBox(QStringLiteral("InpTime"), convert, true);
    m_actTime = resultBox(QStringLiteral("ActTime"), convert);
    QPushButton *calculate = button(QStringLiteral("OKBtn"), QStringLiteral("Calculate"), convert);
    QPushButton *copyTime = button(QStringLiteral("CopyTimeBtn"), QStringLiteral("Copy Conversion Value"), convert);
    auto *convertLayout = new QFormLayout(convert);
    convertLayout->addRow(QStringLiteral("Enter Standard Time (24hr format) ...."), m_inpTime);
    convertLayout->addRow(QString(), calculate);
    convertLayout->addRow(QStringLiteral("O-Time Conversion"), m_actTime);
    convertLayout->addRow(QString(), copyTime);

    auto *difference = new QGroupBox(QStringLiteral("Calculate Time Difference"), this);
    m_time1 = timeBox(QStringLiteral("Time1"), difference, true);
    m_time2 = timeBox(QStringLiteral("Time2"), difference, true);
    m_timeDiff = timeBox(QStringLiteral("TimeDiff"), difference, false);
    m_otDiff = resultBox(QStringLiteral("OTdiff"), difference);
    QPushButton *calculateDiff = button(QStringLiteral("DiffCalcBtn"), QStringLiteral("Calculate"), difference);
    QPushButton *toOTime = button(QStringLiteral("AdvGlassButton1"), QStringLiteral("Convert"), difference);
    QPushButton *copyDiff =
        button(QStringLiteral("AdvGlassButton2"), QStringLiteral("Copy OT Difference Value"), difference);
    auto *differenceLayout = new QFormLayout(difference);
    differenceLayout->addRow(QStringLiteral("Enter Starting Standard Time (24hr format) ...."), m_time1);
    differenceLayout->addRow(QStringLiteral("Enter Finishing Standard Time (24hr format) ...."), m_time2);
    differenceLayout->addRow(QString(), calculateDiff);
    differenceLayout->addRow(QStringLiteral("Time Difference"), m_timeDiff);
    differenceLayout->addRow(QString(), toOTime);
    differenceLayout->addRow(QStringLiteral("O-Time Difference"), m_otDiff);
    differenceLayout->addRow(QString(), copyDiff);

    QPushButton *cancel = button(QStringLiteral("AdvGlassButton3"), QStringLiteral("Cancel"), this);
    QPushButton *finished = button(QStringLiteral("CancelBtn"), QStringLiteral("Finished"), this);

    connect(calculate, &QPushButton::clicked, this, &TTimeDlg::OKBtnClick);
    connect(m_inpTime, &QLineEdit::returnPressed, this, &TTimeDlg::OKBtnClick);
    connect(copyTime, &QPushButton::clicked, this, &TTimeDlg::CopyTimeBtnClick);
    connect(calculateDiff, &QPushButton::clicked, this, &TTimeDlg::DiffCalcBtnClick);
    // Return in the start box moves focus to the finish box; Return in the finish box calculates
    // the difference.
    connect(m_time1, &QLineEdit::returnPressed, m_time2, [this] { m_time2->setFocus(); });
    connect(m_time2, &QLineEdit::returnPressed, this, &TTimeDlg::DiffCalcBtnClick);
    connect(toOTime, &QPushButton::clicked, this, &TTimeDlg::AdvGlassButton1Click);
    // Return in the difference box converts whatever it holds, so a typed difference converts as
    // well as a calculated one.
    connect(m_timeDiff, &QLineEdit::returnPressed, this, &TTimeDlg::AdvGlassButton1Click);
    connect(copyDiff, &QPushButton::clicked, this, &TTimeDlg::AdvGlassButton2Click);
    // Cancel rejects and Finished accepts, whatever their object names; showCalculator passes
    // which of the two happened to calculatorClosed.
    connect(cancel, &QPushButton::clicked, this, &TTimeDlg::AdvGlassButton3Click);
    connect(finished, &QPushButton::clicked, this, &TTimeDlg::CancelBtnClick);

    auto *closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(cancel);
    closing->addWidget(finished);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(convert);
    layout->addWidget(difference);
    layout->addLayout(closing);
}

void TTimeDlg::showCalculator(const core::Event &event, core::Prompter &prompter)
{
    // Kept so the button slots reach this same prompter while exec runs.
    m_prompter = &prompter;
    // If openCalculator declines, the dialog is not shown and calculatorClosed is not called.
    if (!tools::openCalculator(m_calc, event.clock.SWstarted(), prompter))
        return;
    setWindowTitle(m_calc.caption);
    m_inpTime->setFocus();
    tools::calculatorClosed(exec() == QDialog::Accepted, prompter);
}

void TTimeDlg::readBoxes()
{
    // Only the four input boxes are read, and TimeDiff is read as well as written, so a calculated
    // difference can be edited before Convert.
    m_calc.InpTime = m_inpTime->text();
    m_calc.Time1 = m_time1->text();
    m_calc.Time2 = m_time2->text();
    m_calc.TimeDiff = m_timeDiff->text();
}

void TTimeDlg::showBoxes()
{
    m_actTime->setText(m_calc.ActTime);
    // The difference is written back into its editable box, so Convert works on the value just
    // calculated unless the user changes it.
    m_timeDiff->setText(m_calc.TimeDiff);
    m_otDiff->setText(m_calc.OTdiff);
}

void TTimeDlg::OKBtnClick()
{
    readBoxes();
    tools::calculateOTime(m_calc, prompter());
    showBoxes();
}

void TTimeDlg::CopyTimeBtnClick()
{
    // Selecting the box only highlights the value; copyConversion copies from m_calc, not from the
    // box text.
    m_actTime->selectAll();
    tools::copyConversion(m_calc, prompter());
}

void TTimeDlg::DiffCalcBtnClick()
{
    readBoxes();
    tools::calculateDifference(m_calc, prompter());
    showBoxes();
}

void TTimeDlg::AdvGlassButton1Click()
{
    readBoxes();
    // convertDifference works on m_calc alone and is given no prompter.
    tools::convertDifference(m_calc);
    showBoxes();
}

void TTimeDlg::AdvGlassButton2Click()
{
    // As with the conversion copy, the selection only highlights; copyDifference works from
    // m_calc.
    m_otDiff->selectAll();
    tools::copyDifference(m_calc, prompter());
}

void TTimeDlg::AdvGlassButton3Click()
{
    reject();
}

void TTimeDlg::CancelBtnClick()
{
    accept();
}
