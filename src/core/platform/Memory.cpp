#include "core/platform/Memory.h"

#include <malloc.h>

void TrimMemory() {
    malloc_trim(0);
}
