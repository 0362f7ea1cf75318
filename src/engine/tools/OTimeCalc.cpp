/*
 * Backs the O-Time calculator window. readStandardTime turns typed times into seconds since
 * midnight, and the pure formatters turn seconds into O-Time or a difference text. The window
 * functions read and write the OTimeCalculator's boxes, refusing unreadable text with a dialog.
 * openCalculator must succeed first so that TimerStartTime holds the switch-on time the
 * conversions use.
 */
#include "OTimeCalc.h"

#include "engine/core/Prompter.h"
#include "engine/core/TextHelpers.h"

#include <QStringList>

#include <cstdlib>

namespace tools {

const QString OTimeCalculator::baseCaption = QStringLiteral("O-Time Calculations");

namespace {

// One field of a standard time: one or two digits, below the limit.
std::optional<int> timeField(const QString &field, int limit)
{
    // "7" and "07" pass, but "007" or "+7" fail; a minutes field of "60" fails against the limit.
    if (field.isEmpty() || field.size() > 2)
        return std::nullopt;
    for (QChar c : field)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int value = field.toInt();
    return value < limit ? std::optional<int>(value) : std::nullopt;
}

void refuse(const QString &text, core::Prompter &prompter)
{
    prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"), invalidTimeMessage(text), QStringLiteral("OK"));
}

void copyBox(const QString &text, core::Prompter &prompter)
{
    if (!text.isEmpty())
        prompter.setClipboardText(text);
}

} // namespace

std::optional<int> readStandardTime(const QString &text)
{
    QString plain = text.trimmed();
    plain.replace(u':', u'.');
    const QStringList fields = plain.split(u'.');
    // "9:05" gives two fields and 9 × 3600 + 5 × 60 = 32700 seconds. "9:" fails on its empty
    // second field, and four fields fail outright.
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

QString convertToOTime(int time, int switchOn)
{
    // With switch-on 32400 (9:00:00) and time 36125 (10:02:05), the distance is 3725 s, giving
    // "062:05.00". Minutes are not wrapped at 60, and the hundredths are always 00.
    const qint64 ms = qint64(std::abs(time - switchOn)) * 1000;
    return QString::asprintf("%.3d:%.2d.00", int(ms / 60000), int((ms / 1000) % 60));
}

QString timeDifference(int first, int second)
{
    const qint64 ms = qint64(std::abs(second - first)) * 1000;
    const int minutes = int(ms / 60000);
    const int seconds = int(ms / 1000);
    // For the same two times this gives "01:02:05"; a gap of 100 hours or more prints more than
    // two hour digits.
    return QString::asprintf("%.2d:%.2d:%.2d", minutes / 60, minutes % 60, seconds % 60);
}

QString differenceToOTime(const QString &difference)
{
    // Field by field, so that "H:M" still reads its minutes and a bare number its hours.
    const QStringList fields = difference.split(QLatin1Char(':'));
    // fields.value yields an empty string for a missing field. "01:02:05" gives 1 × 60 + 2 = 62
    // minutes.
    const int hours = core::IntOfText(fields.value(0));
    const int minutes = core::IntOfText(fields.value(1));
    const int seconds = core::IntOfText(fields.value(2));
    return QStringLiteral("%1:%2.0").arg(hours * 60 + minutes).arg(core::LeadingZeros(seconds, 2), 2);
}

bool openCalculator(OTimeCalculator &calc, const QString &SWstarted, core::Prompter &prompter)
{
    const std::optional<int> base = readStandardTime(SWstarted);
    if (!base) {
        refuse(SWstarted, prompter);
        return false;
    }
    // Each successful opening appends another note to the caption carried over from earlier
    // openings.
    calc.caption += QStringLiteral(" Started at: ") + SWstarted;
    calc.TimerStartTime = *base;
    return true;
}

bool calculateOTime(OTimeCalculator &calc, core::Prompter &prompter)
{
    const std::optional<int> time = readStandardTime(calc.InpTime);
    if (!time) {
        refuse(calc.InpTime, prompter);
        return false;
    }
    calc.ActTime = convertToOTime(*time, calc.TimerStartTime);
    return true;
}

bool calculateDifference(OTimeCalculator &calc, core::Prompter &prompter)
{
    // Time1 is checked first, and Time2 is not read at all when Time1 fails.
    const std::optional<int> first = readStandardTime(calc.Time1);
    if (!first) {
        refuse(calc.Time1, prompter);
        return false;
    }
    const std::optional<int> second = readStandardTime(calc.Time2);
    if (!second) {
        refuse(calc.Time2, prompter);
        return false;
    }
    calc.TimeDiff = timeDifference(*first, *second);
    return true;
}

void convertDifference(OTimeCalculator &calc)
{
    // No check is made, so a typed TimeDiff is converted as it stands.
    calc.OTdiff = differenceToOTime(calc.TimeDiff);
}

void copyConversion(const OTimeCalculator &calc, core::Prompter &prompter)
{
    copyBox(calc.ActTime, prompter);
}

void copyDifference(const OTimeCalculator &calc, core::Prompter &prompter)
{
    copyBox(calc.OTdiff, prompter);
}

void calculatorClosed(bool finished, core::Prompter &prompter)
{
    if (finished)
        prompter.notice(QStringLiteral("Calculated Value has been saved to Clipboard"));
}

} // namespace tools
