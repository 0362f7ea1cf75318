#pragma once

// What the fuzz targets share: the input as bytes and as text, and a Prompter that answers
// every question at once, so that a reader runs to its end whatever it meets.

#include "engine/core/Prompter.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

inline QByteArray inputBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

class AnsweringPrompter : public core::Prompter
{
public:
    QChar msgDialog(const QString &, const QString &, const QString &, const QString &buttons) override
    {
        return core::buttonLetter(core::buttonCaptions(buttons).value(0));
    }
    bool inputDialog(const QString &, const QString &, const QString &, QString &) override { return false; }
    void notice(const QString &) override {}
    QString openFile(const core::FileDialogRequest &) override { return path; }
    QString saveFile(const core::FileDialogRequest &) override { return {}; }
    bool printText(const core::PrintRequest &) override { return false; }
    QString clipboardText() override { return {}; }
    void setClipboardText(const QString &) override {}
    void openLocation(const QString &) override {}

    QString path;
};
