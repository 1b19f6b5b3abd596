/*
 * Turns whatever a long operation's work throws into a reason for the user, and tells the failures
 * that should end the whole operation from those that touch one folder.
 */
#include "core/scan/OperationFailure.h"

#include <new>
#include <stdexcept>

std::optional<std::string> runCatching(const std::function<void()>& work) {
    try {
        work();
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return "there is not enough memory";
    } catch (const std::exception& error) {
        // The message is copied into the returned string while the exception still exists.
        return error.what();
    } catch (...) {
        return "an unexpected error";
    }
}

bool endsTheOperation(const std::exception& error) {
    return dynamic_cast<const std::bad_alloc*>(&error) ||
           dynamic_cast<const std::length_error*>(&error);
}
