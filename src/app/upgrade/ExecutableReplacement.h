#pragma once

#include <string>
#include <string_view>

// A new program file on its way: written to a temporary file beside the running executable,
// and renamed over it only when complete, so the old program stays whole until then. The
// temporary file goes away unless installed.
class ExecutableReplacement {
public:
    // Creates the temporary file; throws std::system_error when the executable's folder cannot
    // be written.
    explicit ExecutableReplacement(std::string executablePath);
    ~ExecutableReplacement();
    ExecutableReplacement(const ExecutableReplacement&) = delete;
    ExecutableReplacement& operator=(const ExecutableReplacement&) = delete;

    // Throws std::system_error.
    void write(std::string_view bytes);
    // Flushes the file to disk, gives it the executable's permissions and renames it over the
    // executable. Throws std::system_error; the executable is then unchanged.
    void install();

    const std::string& temporaryPath() const { return temporary; }

private:
    std::string executable;
    std::string temporary;
    int fd = -1;
};
