/*
 * The guard sets the shared busy flag and emits busyChanged when created, then clears and emits
 * again when destroyed.
 */
#include "gui/platform/BusyState.h"

#include <cassert>

BusyGuard::BusyGuard(BusyState& state) : state(state) {
    assert(!state.busy_);
    state.busy_ = true;
    emit state.busyChanged(true);
}

BusyGuard::~BusyGuard() {
    state.busy_ = false;
    emit state.busyChanged(false);
}
