#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace core {
class Prompter;
}

namespace registration {

// One entry of the member name list, split into its fields: surname|first name|club|gender|year.
struct MemberEntry
{
    QString surname;     // in proper case
    QString firstName;   // in proper case
    QString club;        // as it stands
    QString gender;      // "F", "M" or "O" when the field, upper-cased, is one of them; else empty
    QString yearOfBirth; // everything after the fourth "|", trailing blanks removed
};

// Splits an entry of the list. Nothing when it holds no "|". An entry with an apostrophe shows
// "found an apostrophe" and is split with its first apostrophe carried as "*".
std::optional<MemberEntry> splitMemberEntry(const QString &entry, core::Prompter &prompter);

// A new identity as the Add Entrant dialog's boxes hold it.
struct NewIdentity
{
    QString surname;
    QString firstName;
    QString club;
    QString gender; // "F", "M", "O" or empty
    QString yearOfBirth;
    QString postCode;
};

// The member name list "membernameList.txt" of the program directory, kept sorted, and the
// capture file "NonMemberCapture.txt" beside it.
class MemberList
{
public:
    static const QString fileName;        // "membernameList.txt"
    static const QString captureFileName; // "NonMemberCapture.txt"

    enum class LoadOutcome {
        Loaded,     // the file was read
        Created,    // it was missing; the operator chose an empty new one
        Terminate,  // it was missing; the operator will locate it: the program must end
        LeftMissing // it was missing; the box was closed without a choice
    };

    explicit MemberList(const QString &directory);

    const QStringList &items() const { return m_items; }

    // Puts a line at its alphabetical place, ignoring case, after any equal entries.
    void insertSorted(const QString &line);

    LoadOutcome LoadMemberList(core::Prompter &prompter);
    // Writes the list whole, in the encoding it was read in, and reads it back; "Update failed"
    // when the file has gone.
    bool SaveMemberList(core::Prompter &prompter);
    // Adds the identity to the list, saves the list and appends the capture line. False when the
    // capture file could not be written (the operator has been told why).
    bool SaveNewIdentity(const NewIdentity &identity, core::Prompter &prompter);

private:
    // The encodings the list file may come in; it is written back in the one it was read in.
    enum class Encoding { Utf8WithMark, Utf16LEWithMark, Utf16BEWithMark, Utf8, Windows1252 };

    QString path(const QString &name) const;
    // Reads the existing file into the items; false (the operator told why) when it cannot be read.
    bool readFile(core::Prompter &prompter);
    bool appendCaptureLine(const QString &line, core::Prompter &prompter) const;

    QString m_directory;
    QStringList m_items;
    Encoding m_encoding = Encoding::Utf8;
    // The file is there but could not be read: writing the items over it would lose its entries.
    bool m_unread = false;
};

} // namespace registration
