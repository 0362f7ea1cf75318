// A pre-entry file of any shape.
#include "FuzzSupport.h"
#include "engine/registration/DelimitedText.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = inputBytes(data, size);
    // The bytes are wrapped in a QBuffer, so the reader meets them as a device.
    QBuffer buffer(&bytes);
    QList<QStringList> rows;
    QString error;
    registration::readDelimitedText(buffer, rows, error);
    return 0;
}
