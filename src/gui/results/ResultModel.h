#pragma once

#include "core/results/DuplicateList.h"
#include "gui/platform/Artwork.h"

#include <QAbstractTableModel>
#include <QPixmap>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class BusyState;
class StatusLine;

// What the name filter shows while it holds no filter of the user's.
inline constexpr char kFilterHint[] =
    "Enter a full name or part of the file name to search specific duplicate files";

struct ResultColumn {
    const char* caption;
    int width;
};
inline constexpr std::array<ResultColumn, 9> kResultColumns = {{{"Group", 70},
                                                                {"Name", 200},
                                                                {"Path", 380},
                                                                {"Size", 80},
                                                                {"Modified", 120},
                                                                {"CRC", 100},
                                                                {"Mp3 Title", 100},
                                                                {"Mp3 Artist", 100},
                                                                {"Mp3 Album", 150}}};
inline constexpr int kPathColumn = 2;
inline constexpr int kModifiedColumn = 4;

// The result list: the last scan's duplicate rows and counters, the rows the name filter
// shows with their numbers and display groups, the check marks and the check rules. Each
// shown row is a row of the model: its group number with its state image, then the file's
// columns; groups in alternating colours.
class ResultModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // `busy` refuses the check rules and marks while a long operation runs; `status` hears
    // how many rows are shown.
    ResultModel(BusyState& busy, StatusLine& status, QObject* parent = nullptr);
    ~ResultModel() override;

    DuplicateList& rows() { return duplicates; }
    const DuplicateList& rows() const { return duplicates; }
    const ScanCounters& counters() const { return scanCounters; }

    // A scan begins: the last one's rows go.
    void beginScan();
    // The scan's rows, every one unchecked; `summaryLine` describes the scan.
    void takeScan(DuplicateList found, const ScanCounters& counters, const QString& summaryLine);

    // The record of a shown row; null for no such row.
    DuplicateRow* duplicateAt(int64_t row) const;
    // Numbers every row and unchecks it, as after a scan.
    void showNewScanResult();
    // Numbers every row again, states kept.
    void showAllRows();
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
    void duplicateChanged(const DuplicateRow& duplicate);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The last scan's rows are gone; a scan runs.
    void scanStarted();
    // A scan's rows are in place and numbered.
    void scanFinished(const QString& summaryLine);

private:
    // What the view asks of one row, its columns and roles one after another.
    struct RowTexts {
        int64_t row = -1;
        int64_t group = 0;
        int stateImage = -1;
        QStringList columns; // from "Name" on
    };

    // Every row in list order, numbered again.
    void listEveryRow(bool resetStates);
    void resetRows(const std::function<void()>& change);
    void applyRule(void (*rule)(DuplicateList&));
    const RowTexts& textsOf(int64_t row) const;

    BusyState& busy;
    StatusLine& status;
    DuplicateList duplicates;
    ScanCounters scanCounters;
    std::vector<DuplicateRow*> shownRows; // the record of each shown row
    std::array<QPixmap, kStateImageCount> stateImages;
    mutable RowTexts cached;
};
