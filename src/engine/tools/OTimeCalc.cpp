#include "OTimeCalc.h"

#include "core/Prompter.h"
#include "core/TextHelpers.h"

#include <QStringList>

#include <cstdlib>

const QString OTimeCalculator::baseCaption = QStringLiteral("O-Time Calculations");

namespace {

// One field of a standard time: one or two digits, below the limit.
std::optional<int> timeField(const QString &field, int limit)
{
    if (field.isEmpty() || field.size() > 2)
        return std::nullopt;
    for (QChar c : field)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int value = field.toInt();
    return value < limit ? std::optional<int>(value) : std::nullopt;
}

void refuse(const QString &text, Prompter &prompter)
{
    prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"), invalidTimeMessage(text), QStringLiteral("OK"));
}

void copyBox(const QString &text, Prompter &prompter)
{
    if (!text.isEmpty())
        prompter.setClipboardText(text);
}

} // namespace

std::optional<int> ReadStandardTime(const QString &text)
{
    QString plain = text.trimmed();
    plain.replace(u':', u'.');
    const QStringList fields = plain.split(u'.');
    if (fields.size() < 2 || fields.size() > 3)
        return std::nullopt;
    const std::optional<int> hours = timeField(fields[0], 24);
    const std::optional<int> minutes = timeField(fields[1], 60);
    const std::optional<int> seconds = fields.size() == 3 ? timeField(fields[2], 60) : std::optional<int>(0);
    if (!hours || !minutes || !seconds)
        return std::nullopt;
    return *hours * 3600 + *minutes * 60 + *seconds;
}

QString invalidTimeMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid time").arg(text);
}

QString ConvertToOTime(int time, int switchOn)
{
    const qint64 ms = qint64(std::abs(time - switchOn)) * 1000;
    return QString::asprintf("%.3d:%.2d.00", int(ms / 60000), int((ms / 1000) % 60));
}

QString TimeDifference(int first, int second)
{
    const qint64 ms = qint64(std::abs(second - first)) * 1000;
    const int minutes = int(ms / 60000);
    const int seconds = int(ms / 1000);
    return QString::asprintf("%.2d:%.2d:%.2d", minutes / 60, minutes % 60, seconds % 60);
}

QString DifferenceToOTime(const QString &difference)
{
    // Field by field, so that "H:M" still reads its minutes and a bare number its hours.
    const QStringList fields = difference.split(QLatin1Char(':'));
    const int hours = IntOfText(fields.value(0));
    const int minutes = IntOfText(fields.value(1));
    const int seconds = IntOfText(fields.value(2));
    return QStringLiteral("%1:%2.0").arg(hours * 60 + minutes).arg(LeadingZeros(seconds, 2), 2);
}

bool OpenCalculator(OTimeCalculator &calc, const QString &SWstarted, Prompter &prompter)
{
    const std::optional<int> base = ReadStandardTime(SWstarted);
    if (!base) {
        refuse(SWstarted, prompter);
        return false;
    }
    calc.caption += QStringLiteral(" Started at: ") + SWstarted;
    calc.TimerStartTime = *base;
    return true;
}

bool OKBtnClick(OTimeCalculator &calc, Prompter &prompter)
{
    const std::optional<int> time = ReadStandardTime(calc.InpTime);
    if (!time) {
        refuse(calc.InpTime, prompter);
        return false;
    }
    calc.ActTime = ConvertToOTime(*time, calc.TimerStartTime);
    return true;
}

bool DiffCalcBtnClick(OTimeCalculator &calc, Prompter &prompter)
{
    const std::optional<int> first = ReadStandardTime(calc.Time1);
    if (!first) {
        refuse(calc.Time1, prompter);
        return false;
    }
    const std::optional<int> second = ReadStandardTime(calc.Time2);
    if (!second) {
        refuse(calc.Time2, prompter);
        return false;
    }
    calc.TimeDiff = TimeDifference(*first, *second);
    return true;
}

void AdvGlassButton1Click(OTimeCalculator &calc)
{
    calc.OTdiff = DifferenceToOTime(calc.TimeDiff);
}

void CopyTimeBtnClick(const OTimeCalculator &calc, Prompter &prompter)
{
    copyBox(calc.ActTime, prompter);
}

void AdvGlassButton2Click(const OTimeCalculator &calc, Prompter &prompter)
{
    copyBox(calc.OTdiff, prompter);
}

void CalculatorClosed(bool finished, Prompter &prompter)
{
    if (finished)
        prompter.notice(QStringLiteral("Calculated Value has been saved to Clipboard"));
}
