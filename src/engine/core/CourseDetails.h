#pragma once

#include <QString>

namespace core {

class Grid;
class Prompter;

// The numbers of the course table: a length in kilometres, a control count and a climb in metres.

// A course length in kilometres. A length is never thousands of kilometres, so a lone "," is a
// decimal comma ("2,5" is 2.5 km), whatever the regional settings; otherwise as NumberValue reads
// it with "." as the decimal point ("5.2km" is 5.2); 0 when there is no number.
double courseLengthKm(const QString &text);

// A text typed into a cell of the course table: a length takes a decimal number ("5.2" or "5,2"),
// a control count and a climb a whole number, and each may be left empty; the name takes any
// text. A refused text is told to the operator, naming the course and the cell, which keeps what
// it held.
bool acceptCourseCellText(const Grid &courses, int column, int row, const QString &text, Prompter &prompter);

} // namespace core
