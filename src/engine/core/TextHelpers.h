#pragma once

#include <QChar>
#include <QString>

namespace core {

// String helpers shared by every part of the program. None of them throws or fails on any
// input: text they cannot read gives an empty text or 0.

// The text after the first occurrence of delimiter; empty when it does not occur.
QString TextAfter(const QString &delimiter, const QString &text);

// The text before the first occurrence of delimiter; empty when it does not occur.
QString TextBefore(const QString &delimiter, const QString &text);

// The text between the first occurrence of first and the last occurrence of last; empty when
// either does not occur or nothing lies between them.
QString TextBetween(const QString &first, const QString &last, const QString &text);

// The text in lower case with its first character and every character after a word break
// (blank " $ ( ) * , - . / : [ \ ]) in upper case. The apostrophe is no word break. Letters
// outside the single-byte Windows code page are left as they are.
QString ProperCase(const QString &text);

// The decimal separator of the regional settings, read once: the formats in force when the
// program starts stay in force for the whole run.
QChar regionalDecimalSeparator();

// The value of the leading decimal number of a text ("$1,234.50" gives 1234.5), 0 when there
// is none.
double NumberValue(const QString &text, QChar decimalSeparator = regionalDecimalSeparator());

// The integer part of NumberValue's number, 0 when nothing is left.
int IntegerValue(const QString &text, QChar decimalSeparator = regionalDecimalSeparator());

// The leading integer of a text, 0 when there is none or it is malformed, limited to
// -32768..32767.
int IntOfText(const QString &text, QChar decimalSeparator = regionalDecimalSeparator());

// The value in decimal, padded on the left with zeros to width ("%.*d"); never cut.
QString LeadingZeros(int value, int width);

// Whether the text is a year as four digits ("1985"), nothing before or after.
bool isFourDigitYear(const QString &text);

// The text without the blanks (any white space) at its end.
QString withoutTrailingBlanks(const QString &text);

} // namespace core
