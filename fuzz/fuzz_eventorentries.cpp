// An entry list of any shape, as Eventor or anything else may write it.
#include "FuzzSupport.h"
#include "engine/registration/EventorEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    registration::EventorEntries entries;
    QString error;
    registration::readEventorEntries(inputBytes(data, size), entries, error);
    return 0;
}
