#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace core {

// The C library keeps memory the program freed for the process, in pieces between what is still in
// use, so a laptop would not get back what a large piece of work held for a moment. Handing it back
// costs from a fraction of a millisecond, when there is little to give, to a few.
inline void handBackFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace core
