// What the operator types where a time or a number belongs.
#include "FuzzSupport.h"
#include "core/TextHelpers.h"
#include "core/TimeTexts.h"
#include "tools/OTimeCalc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(inputBytes(data, size));
    const QString first = text.section(u'\n', 0, 0);
    const QString second = text.section(u'\n', 1);
    TimeTaken(first, second);
    ReadClockSeconds(text);
    NumberValue(text);
    NumberValue(text, u',');
    IntegerValue(text);
    IntOfText(text);
    ProperCase(text);
    TextBetween(first, second, text);
    if (const std::optional<int> time = ReadStandardTime(first)) {
        ConvertToOTime(*time, ReadStandardTime(second).value_or(0));
        TimeDifference(*time, ReadStandardTime(second).value_or(0));
    }
    DifferenceToOTime(text);
    return 0;
}
