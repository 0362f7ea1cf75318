// An event-details file, damaged or made up.
#include "FuzzSupport.h"
#include "engine/backup/EventDetailsFile.h"

// Every input goes through the line splitter; only input that it accepts reaches the parser, with
// whatever error that leaves.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList lines;
    QString error;
    // Input that is empty, not text, or ends inside a line stops here.
    if (!backup::splitEventDetailsLines(inputBytes(data, size), lines, error))
        return 0;
    backup::EventDetailsRecord record;
    backup::parseEventDetails(lines, record, error);
    return 0;
}
