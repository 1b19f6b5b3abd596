/*
 * Keeps the rows the result view shows as pointers into the application's DuplicateList, in view
 * order. It rebuilds that list from every duplicate, or from those matching the name filter, and
 * signals the view through rowsShown, rowChanged and allRowsChanged. The check rules and
 * single-row toggles change the shared list, and are refused while the application is busy.
 */
#include "gui/results/ResultList.h"

#include "core/platform/PathText.h"
#include "core/results/CheckRules.h"
#include "core/results/NameFilter.h"
#include "core/results/ResultRows.h"
#include "gui/main/Application.h"

#include <QString>

ResultList::ResultList(Application& app) : app(app) {}

ResultList::~ResultList() = default;

DuplicateRow* ResultList::recordOfRow(int64_t row) const {
    // Any row outside the shown list, including a negative one, gives null.
    if (row < 0 || row >= static_cast<int64_t>(rows.size())) {
        return nullptr;
    }
    return rows[static_cast<size_t>(row)];
}

void ResultList::renumber(bool resetStates) {
    DuplicateList& list = app.state.scan.duplicates;
    // A new scan resets the row states; showing all rows again after a filter keeps them.
    numberRows(list, resetStates);
    rows.clear();
    rows.reserve(list.size());
    for (DuplicateRow& rec : list) {
        rows.push_back(&rec);
    }
    // The status shows the scan's duplicate count, not the number of pointers collected.
    showRows(app.state.scan.counters.duplicateCount);
}

void ResultList::showRows(int64_t count) {
    emit rowsShown(count);
    app.setStatusText(QString::number(count) + " Objects");
}

void ResultList::showNewScanResult() {
    renumber(true);
}

void ResultList::showAllRows() {
    renumber(false);
}

void ResultList::clear() {
    rows.clear();
    emit rowsShown(0);
}

void ResultList::filterBy(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const std::string_view filter = trimmed(std::string_view(bytes.data(), bytes.size()));
    // A blank filter, or one equal to the hint text, shows every row.
    if (filter.empty() || filter == kFilterHint) {
        showAllRows();
        return;
    }
    // The view lets go of the rows before they are numbered again.
    emit rowsShown(0);
    filterRows(app.state.scan.duplicates, filterPattern(text.toStdString()), rows);
    showRows(static_cast<int64_t>(rows.size()));
}

// Each rule changes every row of the list, shown or not, and then the view redraws all rows.
void ResultList::applyRule(void (*rule)(DuplicateList&)) {
    if (app.busy()) {
        return;
    }
    rule(app.state.scan.duplicates);
    emit allRowsChanged();
}

void ResultList::checkAll() {
    applyRule(checkEveryRow);
}

void ResultList::uncheckAll() {
    applyRule(uncheckEveryRow);
}

void ResultList::invertChecks() {
    applyRule(invertEveryCheck);
}

void ResultList::checkAllButFirst() {
    applyRule(checkAllButFirstOfEachGroup);
}

void ResultList::checkOldest() {
    applyRule(checkOldestOfEachGroup);
}

void ResultList::checkNewest() {
    applyRule(checkNewestOfEachGroup);
}

void ResultList::toggleCheck(int64_t row) {
    DuplicateRow* rec = recordOfRow(row);
    // Only rows no action has touched can be checked or unchecked.
    if (app.busy() || !rec || !isUntouched(rec->state)) {
        return;
    }
    rec->state = rec->checked() ? RowState::Unchecked : RowState::Checked;
    emit rowChanged(row);
}

void ResultList::recordChanged(const DuplicateRow& rec) {
    // A row whose listRow lies outside the shown list raises no signal.
    if (rec.listRow >= 0 && rec.listRow < static_cast<int64_t>(rows.size())) {
        emit rowChanged(rec.listRow);
    }
}
