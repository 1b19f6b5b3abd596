#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// A new version of a file on its way: written to a temporary file beside it (mode 0600) and
// renamed over it only when complete, so that the old file stays whole until then. The
// temporary file goes away unless installed. Errors throw std::system_error.
class ReplacementFile {
public:
    // Creates the temporary file; throws when the target's folder cannot be written.
    explicit ReplacementFile(std::string targetPath);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    void write(std::string_view bytes);
    // Flushes the file to disk, gives it `mode` (without one, the target's, which must then
    // still be there) and renames it over the target; on failure the target is unchanged.
    void install(std::optional<mode_t> mode = std::nullopt);

    const std::string& temporaryPath() const { return temporary; }

private:
    std::string target;
    std::string temporary;
    int fd = -1;
};
