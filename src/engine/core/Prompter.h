#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace core {

// What an open or save dialog is asked to show.
struct FileDialogRequest
{
    QString title;
    QString directory;
    QString fileName;       // proposed name (save) or preselected file (open)
    QStringList filters;    // "Backup Files (*.BAK)", ...
    int selectedFilter = 0; // index into filters
};

// What a printout is made of: the text as the operator sees it, in its font.
struct PrintRequest
{
    QString text;
    QString fontFamily;
    int pointSize = 10;
};

// Every question and notice the operations put to the operator goes through this interface, so
// that the operations run the same under a window and under a test that scripts the answers.
class Prompter
{
public:
    virtual ~Prompter() = default;

    // A modal message box. kind: "!" warning, "?" question, "I" information (any case). The
    // message's ";" are line breaks; buttons is one space-separated list of captions, an "_"
    // in a caption shown as a blank. Returns the upper-cased first letter of the caption
    // pressed (the letter after "&" where there is one), or a blank when the box was closed
    // without a button.
    virtual QChar msgDialog(const QString &caption, const QString &kind, const QString &message,
                            const QString &buttons) = 0;

    // A modal input box with "OK" and "Cancel". On "OK" returns true and leaves the edited text
    // in value; otherwise returns false and leaves value as it was.
    virtual bool inputDialog(const QString &caption, const QString &kind, const QString &prompt, QString &value) = 0;

    // The plain message box: one text and "OK".
    virtual void notice(const QString &text) = 0;

    // The chosen path, or an empty text when the operator cancelled.
    virtual QString openFile(const FileDialogRequest &request) = 0;
    virtual QString saveFile(const FileDialogRequest &request) = 0;

    // Asks for a printer and prints; false when the operator cancelled or printing failed.
    virtual bool printText(const PrintRequest &request) = 0;

    virtual QString clipboardText() = 0;
    virtual void setClipboardText(const QString &text) = 0;

    // Opens a folder in the file manager, or a file in the program the desktop gives it (a web
    // page in the browser).
    virtual void openLocation(const QString &path) = 0;
};

// The letter a MsgDialog returns for a button caption: the one after "&" where there is one,
// else the first, upper-cased; a blank for an empty caption.
QChar buttonLetter(const QString &caption);

// The captions of a MsgDialog's buttons as given in the space-separated list; a window shows
// their "_" as blanks.
QStringList buttonCaptions(const QString &buttons);
// Which of them Enter or Space presses: the first, unless a caption is marked with a leading "!".
// A question whose first answer destroys something recorded marks its safe answer ("Yes !No"),
// so that a key pressed once too often keeps what was recorded.
int defaultButton(const QString &buttons);

} // namespace core
