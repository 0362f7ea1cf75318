#include "ReportMemo.h"

#include "engine/results/TextReport.h"

#include <QPlainTextEdit>

namespace {

// Small enough that a paragraph is laid out at once when it comes into view, large enough that
// the blocks of a long document cost little.
constexpr int LinesPerParagraph = 32;

// What a text document takes as the end of a paragraph when text is put into it.
bool endsParagraph(QChar c)
{
    return c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

} // namespace

QPlainTextEdit *reportMemo(const QString &objectName)
{
    auto *memo = new QPlainTextEdit;
    memo->setObjectName(objectName);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setFont(QFont(results::ReportFontFamily, 10));
    return memo;
}

void showLongText(QPlainTextEdit &memo, QString text)
{
    int linesInParagraph = 0;
    QChar before;
    for (QChar &c : text) {
        if (endsParagraph(c)) {
            linesInParagraph = 0;
        } else if (c == u'\n' && before != u'\r') {
            // "\r\n" is one line end already; a lone "\n" is kept as the paragraph's end where
            // the paragraph is full.
            if (++linesInParagraph < LinesPerParagraph)
                c = QChar::LineSeparator;
            else
                linesInParagraph = 0;
        }
        before = c;
    }
    memo.setPlainText(text);
}
