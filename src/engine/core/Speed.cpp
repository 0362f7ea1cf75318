#include "Speed.h"

#include "TextHelpers.h"

#include <QStringView>

#include <algorithm>
#include <cmath>

namespace core {

namespace {

// A field of at most 15 plain digits, as nearly every time taken holds, is read directly: its value
// is exact in a double, as NumberValue gives it. Any other text is read by NumberValue itself.
double numberOfField(QStringView field)
{
    constexpr qsizetype exactDigits = 15;
    if (field.size() > exactDigits ||
        !std::all_of(field.begin(), field.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return NumberValue(field.toString());
    qint64 value = 0;
    for (QChar c : field)
        value = value * 10 + (c.unicode() - u'0');
    return double(value);
}

// Appends a value of 0 or more and below 2^53 as "%*.1f" formats it, rounded from its exact binary
// value (an exact half away from zero, as QString::asprintf rounds). False, with nothing appended,
// for any other value.
bool appendOneDecimal(char *text, int &length, double value, int width)
{
    constexpr double exactBelow = 9007199254740992.0; // 2^53: every such value is m / 2^s, m < 2^53
    if (!(value >= 0 && value < exactBelow) || std::signbit(value))
        return false;
    quint64 tenths = 0;
    if (value > 0) {
        int exponent = 0;
        const double fraction = std::frexp(value, &exponent); // value = fraction * 2^exponent
        const auto mantissa = quint64(std::ldexp(fraction, 53));
        const int shift = 53 - exponent; // value = mantissa / 2^shift, shift >= 0
        // A value below 2^-8 shows as 0.0; otherwise ten times the mantissa fits in 64 bits.
        if (shift <= 60) {
            const quint64 scaled = mantissa * 10;
            tenths = scaled >> shift;
            if (shift > 0 && scaled - (tenths << shift) >= (quint64(1) << (shift - 1)))
                ++tenths;
        }
    }
    char digits[24];
    int count = 0;
    digits[count++] = char('0' + tenths % 10);
    digits[count++] = '.';
    quint64 whole = tenths / 10;
    do {
        digits[count++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    for (int pad = count; pad < width; ++pad)
        text[length++] = ' ';
    while (count > 0)
        text[length++] = digits[--count];
    return true;
}

} // namespace

std::optional<Speed> speedOver(double lengthKm, double hours)
{
    if (hours <= 0 || lengthKm <= 0)
        return std::nullopt;
    return Speed{lengthKm / hours, hours * 60 / lengthKm};
}

double hoursTaken(const QString &time)
{
    const qsizetype colon = time.indexOf(u':');
    if (colon < 0)
        return 0;
    const QStringView text(time);
    return numberOfField(text.left(colon)) / 60 + numberOfField(text.mid(colon + 1)) / 3600;
}

QString speedCellText(const Speed &speed)
{
    char text[64];
    int length = 0;
    if (!appendOneDecimal(text, length, speed.kmPerHour, 4))
        return QString::asprintf("%4.1f||%4.1f", speed.kmPerHour, speed.minutesPerKm);
    text[length++] = '|';
    text[length++] = '|';
    if (!appendOneDecimal(text, length, speed.minutesPerKm, 4))
        return QString::asprintf("%4.1f||%4.1f", speed.kmPerHour, speed.minutesPerKm);
    return QString::fromLatin1(text, length);
}

} // namespace core
