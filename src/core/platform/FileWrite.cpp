/*
 * Writes a whole buffer to a descriptor, looping over short writes.
 */
#include "core/platform/FileWrite.h"

#include <cerrno>
#include <unistd.h>

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return n == 0 ? EIO : errno;
        }
    }
    return 0;
}
