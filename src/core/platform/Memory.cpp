/*
 * Asks the glibc allocator to hand free heap pages back to the system.
 */
#include "core/platform/Memory.h"

#include <malloc.h>

void trimMemory() {
    malloc_trim(0);
}
