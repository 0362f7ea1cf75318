#pragma once

#include <QString>

class QPlainTextEdit;

// The memos of the results window that show a whole output, the text report and the XML
// document: tens of thousands of lines at a large event, shown in "Courier New" without wrapping
// and open to the operator's edits.

QPlainTextEdit *reportMemo(const QString &objectName);

// Puts text into the memo as setPlainText does: the same lines shown, the same toPlainText(),
// Find and editing as before. A text document keeps each line as a block of its own and, at
// every change of the memo's width, gives each block a layout object: some 440 bytes a line,
// over 80 MB for the XML document of 10,000 finishers. So the lines go in as paragraphs of a few
// dozen lines each, held apart within one by line separators (U+2028), which the memo shows as
// line breaks and toPlainText() gives back as "\n".
void showLongText(QPlainTextEdit &memo, QString text);
