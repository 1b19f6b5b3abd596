#pragma once

#include "core/scan/ScanState.h"

#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

class Application;
class QString;

// What the name filter shows while it holds no filter of the user's.
inline constexpr char kFilterHint[] =
    "Enter a full name or part of the file name to search specific duplicate files";

// The result list as the windows see it: which record each shown row holds, the rows' numbers
// and display groups, the name filter and the check rules. The result window learns of every
// change from the signals.
class ResultList : public QObject {
    Q_OBJECT

public:
    explicit ResultList(Application& app);
    ~ResultList() override;

    // The record of a shown row; null for no such row.
    DuplicateRow* recordOfRow(int64_t row) const;

    void showNewScanResult(); // after a scan: numbers every row and resets its state
    void showAllRows();       // numbers every row, states kept
    void clear();             // no rows; to be called before the records are freed
    // The name filter's text: rows whose names match it, or every row for no filter.
    void filterBy(const QString& text);

    // The check rules; they change hidden rows too. Refused while a long operation runs.
    void checkAll();
    void uncheckAll();
    void invertChecks();
    void checkAllButFirst();
    void checkOldest();
    void checkNewest();
    // A click on a row's check box; refused while a long operation runs.
    void toggleCheck(int64_t row);

    // A file action changed the record's state, name or folder.
    void recordChanged(const DuplicateRow& rec);

signals:
    // The rows were numbered afresh: `count` of them are shown.
    void rowsShown(int64_t count);
    void rowChanged(int64_t row);
    void allRowsChanged();

private:
    void renumber(bool resetStates);
    void showRows(int64_t count);
    void applyRule(void (*rule)(DuplicateList&));

    Application& app;
    std::vector<DuplicateRow*> rows; // record of each shown row, rebuilt at every renumbering
};
