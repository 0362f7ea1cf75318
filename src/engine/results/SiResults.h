#pragma once

#include "Compilation.h"

class Grid;
class Prompter;
class QIODevice;

// The results in the column layout of the SportIdent results export: a grid of 44 columns, one
// row per participant line of the text report, saved as a CSV file. The XML result list is read
// from the same grid.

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
Grid makeSiGrid();

// Fills SI row a from row r of the grouped results table, for course k of the course list.
void FillSIRow(Grid &si, int a, const Grid &results, int r, const CourseEntry &course, int k);

// One cell as a CSV field: "" when empty, quotes doubled, enclosed where a quote, comma or line
// break needs it.
QString csvField(const QString &cell);

// The grid as CSV: UTF-8 with a byte-order mark, header first, every line ending with CR LF.
bool writeSiCsv(const Grid &si, QIODevice &device);

// "SAVE SI": the grid to a CSV file; the SI-saved flag is set once it has been written.
bool SveSIBtnClick(ResultsState &state, Prompter &prompter);
