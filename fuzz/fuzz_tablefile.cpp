// A backup table file, damaged or made up: read as each of the tables a set holds.
#include "FuzzSupport.h"
#include "engine/backup/TableFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = inputBytes(data, size);
    for (int columns : {5, 13, 14}) {
        QList<QStringList> rows;
        QString error;
        backup::parseTableFile(bytes, columns, rows, error);
    }
    return 0;
}
