/*
 * Holds the last scan's duplicate list and counters, and a vector of pointers into that list that
 * are the table's rows. Every change to which rows are shown, or to how they are numbered, runs
 * inside resetRows, within the model reset. Check rules and single toggles edit records in place
 * and only signal dataChanged. data() reads through a one-row text cache that every change clears.
 * A scan goes through beginScan and then takeScan, and each emits a signal so the result window
 * can reset or fill its labels.
 */
#include "gui/results/ResultModel.h"

#include "core/platform/PathText.h"
#include "core/results/CheckRules.h"
#include "core/results/NameFilter.h"
#include "core/results/ResultRows.h"
#include "gui/platform/Artwork.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/LocaleText.h"
#include "gui/platform/StatusLine.h"

#include <QColor>
#include <algorithm>
#include <limits>

ResultModel::ResultModel(BusyState& busy, StatusLine& status, QObject* parent)
    : QAbstractTableModel(parent), busy(busy), status(status) {
    // One pixmap per state image is built here, so data() returns a stored pixmap instead of
    // building one on each call.
    for (int i = 0; i < kStateImageCount; ++i) {
        stateImages[static_cast<size_t>(i)] = stateImage(i);
    }
}

ResultModel::~ResultModel() = default;

void ResultModel::beginScan() {
    // shownRows points into duplicates, so both are emptied inside the reset, and the pointers go
    // before the list they point into.
    resetRows([this] {
        shownRows.clear();
        duplicates.clear();
        scanCounters = ScanCounters{};
    });
    emit scanStarted();
}

void ResultModel::takeScan(DuplicateList found, const ScanCounters& counters,
                           const QString& summaryLine) {
    // The pointers are taken after the move, so they point into the list this model now owns.
    resetRows([&] {
        duplicates = std::move(found);
        scanCounters = counters;
        listEveryRow(true);
    });
    emit scanFinished(summaryLine);
}

DuplicateRow* ResultModel::duplicateAt(int64_t row) const {
    // Negative or past-the-end rows give null; for example, the window's -1 for "no selection"
    // lands here.
    if (row < 0 || row >= static_cast<int64_t>(shownRows.size())) {
        return nullptr;
    }
    return shownRows[static_cast<size_t>(row)];
}

void ResultModel::listEveryRow(bool resetStates) {
    // The records are numbered before their pointers are gathered, so shownRows matches the list
    // order one to one.
    numberRows(duplicates, resetStates);
    shownRows.clear();
    shownRows.reserve(duplicates.size());
    for (DuplicateRow& duplicate : duplicates) {
        shownRows.push_back(&duplicate);
    }
}

// The rows change only within the model's reset, so that the view never holds a row that is
// gone or numbered anew.
void ResultModel::resetRows(const std::function<void()>& change) {
    // The cache is cleared before endResetModel, so the view's first data() calls after the reset
    // build fresh texts.
    beginResetModel();
    change();
    cached = RowTexts{};
    endResetModel();
    // With 42 rows shown, the status line reads "42 Objects".
    status.show(QString::number(shownRows.size()) + " Objects");
}

void ResultModel::showNewScanResult() {
    resetRows([this] { listEveryRow(true); });
}

void ResultModel::showAllRows() {
    resetRows([this] { listEveryRow(false); });
}

void ResultModel::filterBy(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const std::string_view filter = trimmed(std::string_view(bytes.data(), bytes.size()));
    // Comparing with kFilterHint means the hint the window puts in the edit shows every row
    // instead of being searched for. A text of spaces trims to empty and shows every row too.
    if (filter.empty() || filter == kFilterHint) {
        showAllRows();
        return;
    }
    resetRows([&] { filterRows(duplicates, filterPattern(text.toStdString()), shownRows); });
}

void ResultModel::applyRule(void (*rule)(DuplicateList&)) {
    // A refused rule changes nothing, so no signal is sent.
    if (busy.busy()) {
        return;
    }
    rule(duplicates);
    cached = RowTexts{};
    // With no shown rows, index(-1, …) would be invalid, so nothing is emitted. The rows keep
    // their place and numbers, so dataChanged is enough and no reset is needed.
    if (!shownRows.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

void ResultModel::checkAll() {
    applyRule(checkEveryRow);
}

void ResultModel::uncheckAll() {
    applyRule(uncheckEveryRow);
}

void ResultModel::invertChecks() {
    applyRule(invertEveryCheck);
}

void ResultModel::checkAllButFirst() {
    applyRule(checkAllButFirstOfEachGroup);
}

void ResultModel::checkOldest() {
    applyRule(checkOldestOfEachGroup);
}

void ResultModel::checkNewest() {
    applyRule(checkNewestOfEachGroup);
}

void ResultModel::toggleCheck(int64_t row) {
    DuplicateRow* duplicate = duplicateAt(row);
    // Only records that isUntouched accepts can be toggled; rows a file action has already handled
    // keep their state.
    if (busy.busy() || !duplicate || !isUntouched(duplicate->state)) {
        return;
    }
    duplicate->state = duplicate->checked() ? RowState::Unchecked : RowState::Checked;
    duplicateChanged(*duplicate);
}

void ResultModel::duplicateChanged(const DuplicateRow& duplicate) {
    // A record whose listRow is negative or not below the shown count sends no signal.
    if (duplicate.listRow < 0 || duplicate.listRow >= static_cast<int64_t>(shownRows.size())) {
        return;
    }
    cached = RowTexts{};
    const int row = static_cast<int>(duplicate.listRow);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int ResultModel::rowCount(const QModelIndex& parent) const {
    // shownRows.size() is a size_t, so it is clamped to INT_MAX before the cast to Qt's int row
    // count.
    return parent.isValid() ? 0
                            : static_cast<int>(std::min<size_t>(shownRows.size(),
                                                                std::numeric_limits<int>::max()));
}

int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kResultColumns.size());
}

const ResultModel::RowTexts& ResultModel::textsOf(int64_t row) const {
    // The view asks for every column and role of a row one after another. Keeping the texts of the
    // last row asked for builds them only once per row.
    if (cached.row == row) {
        return cached;
    }
    cached = RowTexts{};
    // The row is stored before the lookup, so a missing row is cached with empty columns and is
    // not looked up again.
    cached.row = row;
    const DuplicateRow* duplicate = duplicateAt(row);
    if (!duplicate) {
        return cached;
    }
    cached.group = duplicate->shownGroup;
    cached.stateImage = stateImageIndex(duplicate->state);
    const std::optional<uint32_t> crc = duplicates.crcOf(*duplicate);
    // The columns start at "Name"; column 0 is the group number, read from cached.group.
    cached.columns = {
        fileNameText(duplicate->name()),
        fileNameText(duplicate->path()),
        localeSizeText(duplicate->size),
        dosDateTimeText(static_cast<int32_t>(static_cast<uint32_t>(duplicate->modified))),
        crc ? QString::number(*crc) : QStringLiteral("-"),
        fileNameText(duplicate->mp3Title()),
        fileNameText(duplicate->mp3Artist()),
        fileNameText(duplicate->mp3Album()),
    };
    return cached;
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const RowTexts& texts = textsOf(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0) {
            // A missing row has no columns and shows an empty group cell rather than a 0.
            return texts.columns.isEmpty() ? QString() : QString::number(texts.group);
        }
        // QStringList::value gives an empty string for a column past the list.
        return texts.columns.value(index.column() - 1);
    case Qt::DecorationRole:
        if (index.column() == 0 && texts.stateImage >= 0 &&
            texts.stateImage < static_cast<int>(stateImages.size())) {
            return stateImages[static_cast<size_t>(texts.stateImage)];
        }
        return {};
    case Qt::BackgroundRole:
        // Odd and even group numbers alternate between two colours, so neighbouring groups stand
        // apart.
        return texts.group % 2 != 0 ? QColor(166, 202, 240) : QColor(192, 220, 192);
    case Qt::ForegroundRole:
        // The group colours are light whatever the skin.
        return QColor(Qt::black);
    default:
        return {};
    }
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < static_cast<int>(kResultColumns.size())) {
        return QString::fromLatin1(kResultColumns[static_cast<size_t>(section)].caption);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}
