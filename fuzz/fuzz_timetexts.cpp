// What the operator types where a time or a number belongs.
#include "FuzzSupport.h"
#include "engine/core/CourseDetails.h"
#include "engine/core/TextHelpers.h"
#include "engine/core/TimeTexts.h"
#include "engine/tools/OTimeCalc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(inputBytes(data, size));
    // Everything up to the first line break is one operand and the rest is the other; input
    // without a line break gives an empty second operand.
    const QString first = text.section(u'\n', 0, 0);
    const QString second = text.section(u'\n', 1);
    core::TimeTaken(first, second);
    core::readClockSeconds(text);
    // The cell time is the only result checked here: it must lie between 0 and 86399 seconds.
    if (const std::optional<int> cellTime = core::readCellTime(text))
        if (*cellTime < 0 || *cellTime >= 24 * 3600)
            __builtin_trap(); // a cell's time is a time of the day
    core::courseLengthKm(text);
    core::NumberValue(text);
    core::NumberValue(text, u',');
    core::IntegerValue(text);
    core::IntOfText(text);
    core::ProperCase(text);
    core::TextBetween(first, second, text);
    // A second line that reads as no standard time counts as 0, so the conversion and the
    // difference run whenever the first line reads.
    if (const std::optional<int> time = tools::readStandardTime(first)) {
        tools::convertToOTime(*time, tools::readStandardTime(second).value_or(0));
        tools::timeDifference(*time, tools::readStandardTime(second).value_or(0));
    }
    tools::differenceToOTime(text);
    return 0;
}
