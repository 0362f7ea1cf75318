#pragma once

#include "RankedResults.h"
#include "engine/core/Grid.h"

class QIODevice;

namespace results {

// The results in the column layout of the SportIdent results export: a grid of 44 columns, one
// row per participant of a listed course, saved as a CSV file.

namespace SiColumn {
enum : int {
    Stno = 0,
    Chip = 1,
    DatabaseId = 2,
    Surname = 3,
    FirstName = 4,
    YB = 5,
    S = 6,
    Block = 7,
    Nc = 8,
    Start = 9,
    Finish = 10,
    Time = 11,
    Classifier = 12,
    ClubNo = 13,
    ClName = 14,
    City = 15,
    Nat = 16,
    ClNo = 17,
    Short = 18,
    Long = 19,
    Text1 = 23,
    Zip = 29,
    CourseNo = 38,
    Course = 39,
    Km = 40,
    M = 41,
    CourseControls = 42,
    Pl = 43,
    Count = 44,
};
}

// The SI grid with its header row of column titles and no data rows.
core::Grid makeSiGrid();

// Fills SI row a from a participant of a ranked course.
void FillSIRow(core::Grid &si, int a, const RankedRow &row, const RankedCourse &course);

// The SI grid of the ranked results: the participants course by course.
core::Grid siResultRows(const RankedResults &results);

// One cell as a CSV field: "" when empty, quotes doubled, enclosed where a quote, comma or line
// break needs it.
QString csvField(const QString &cell);

// The grid as CSV: UTF-8 with a byte-order mark, header first, every line ending with CR LF.
bool writeSiCsv(const core::Grid &si, QIODevice &device);

} // namespace results
