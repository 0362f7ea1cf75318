// An event-details file, damaged or made up.
#include "FuzzSupport.h"
#include "backup/EventDetailsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList lines;
    QString error;
    if (!splitEventDetailsLines(inputBytes(data, size), lines, error))
        return 0;
    EventDetailsRecord record;
    ParseEventDetails(lines, record, error);
    return 0;
}
