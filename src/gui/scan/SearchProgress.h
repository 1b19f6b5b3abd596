#pragma once

#include "core/scan/ProgressListener.h"

class QString;

// The progress window as a search sees it: shown while the search runs, and what the search
// reports to.
class SearchProgress : public ProgressListener {
public:
    // Shown above the other windows with the search's mode line and no counts yet.
    virtual void showSearch(const QString& modeText) = 0;
    virtual void setModeText(const QString& text) = 0;
    // A status in the search's own words.
    virtual void setStatus(const QString& text) = 0;
    virtual void hideSearch() = 0;
};
