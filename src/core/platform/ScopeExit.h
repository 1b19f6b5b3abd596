#pragma once

#include <utility>

// Runs `undo` when the scope ends, however it ends: a long operation gives the windows back
// even when an error cuts it short.
template <typename F> class ScopeExit {
public:
    explicit ScopeExit(F undo) : undo(std::move(undo)) {}
    ~ScopeExit() { undo(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F undo;
};
