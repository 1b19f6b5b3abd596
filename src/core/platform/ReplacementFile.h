#pragma once

#include "core/platform/UniqueFd.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// A new version of a file on its way: written to a temporary file beside it (mode 0600) and
// renamed over it only when complete, so that the old file stays whole until then. The
// temporary file goes away unless installed. Each step gives 0 or the errno; after a failure,
// failedPath() names what failed.
class ReplacementFile {
public:
    // Creates the temporary file; error() tells when the target's folder cannot be written.
    explicit ReplacementFile(std::string targetPath);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    int error() const { return creation; }
    int write(std::string_view bytes);
    // Flushes the file to disk, gives it `mode` (without one, the target's, which must then
    // still be there) and renames it over the target; on failure the target is unchanged.
    int install(std::optional<mode_t> mode = std::nullopt);

    const std::string& temporaryPath() const { return temporary; }
    // The folder, temporary file or target that the last failure concerns.
    const std::string& failedPath() const { return failed; }

private:
    int fail(int error, const std::string& path);

    std::string target;
    std::string temporary;
    std::string failed;
    UniqueFd fd;
    int creation = 0;
};
