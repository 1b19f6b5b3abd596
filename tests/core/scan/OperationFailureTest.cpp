/*
 * Checks how a failure is put into words for the user and which failures stop a whole operation
 * rather than one folder.
 */
#include "core/scan/OperationFailure.h"

#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <system_error>

namespace {

TEST(OperationFailure, WhatTheWorkThrowsComesBackInWords) {
    const struct {
        std::function<void()> work;
        std::optional<std::string> said;
    } cases[] = {
        {[] {}, std::nullopt},
        {[] { throw std::bad_alloc(); }, "there is not enough memory"},
        {[] { throw std::length_error("too many file names"); }, "too many file names"},
        {[] { throw std::runtime_error("broken"); }, "broken"},
        {[] { throw 42; }, "an unexpected error"},
    };
    for (const auto& c : cases) {
        // runCatching gives nothing when the work returns, the what() text of a standard
        // exception, and fixed words for bad_alloc and for anything thrown that is no standard
        // exception.
        EXPECT_EQ(runCatching(c.work), c.said);
    }
}

// A folder's own failure ends the folder; out of memory and the program's limits end it all.
TEST(OperationFailure, OnlyMemoryAndTheProgramsLimitsEndAWholeOperation) {
    EXPECT_TRUE(endsTheOperation(std::bad_alloc()));
    // A length_error counts as a limit of the program, whatever its text.
    EXPECT_TRUE(endsTheOperation(std::length_error("too many duplicate rows")));
    EXPECT_FALSE(endsTheOperation(std::system_error(EACCES, std::generic_category())));
    EXPECT_FALSE(endsTheOperation(std::runtime_error("unreadable")));
}

} // namespace
