#pragma once

#include "core/scan/ScanState.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ActionLogBatch;
class Application;
struct ActionLogEntry;
struct LocalDateTime;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QTimer;
class ResultModel;

// What the list asks for one row, as a virtual list view's item.
struct ResultRowItem {
    int64_t row = 0;
    QString groupText;        // "Group"
    QStringList otherColumns; // the other columns, left to right
    int stateIndex = -1;      // index into stateImages, -1 for none
};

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

// What the name filter shows while it holds no filter of the user's.
inline constexpr char kFilterHint[] =
    "Enter a full name or part of the file name to search specific duplicate files";

// The result window: the duplicate list as a virtual list, one row per record, groups in
// alternating colours, a state image in front of each row.
class ResultWindow : public QWidget {
    Q_OBJECT

public:
    explicit ResultWindow(Application& app, QWidget* parent = nullptr);
    ~ResultWindow() override;

    QLineEdit* nameFilterEdit;
    QLabel* scanStatusLabel;
    QLabel* scanSummaryLabel;
    QTableView* resultView;
    ResultModel* model;
    std::array<QPixmap, 7> stateImages;
    QIcon stateIcon(int image) const; // a state image (see stateImageIndex) for a menu
    QMenu* rowMenu;
    QAction* showInFolderAction;
    QAction* deleteAction;
    QAction* moveToTrashAction;
    QAction* renameAction;
    QAction* moveToFolderAction;
    QAction* moveWithStructureAction;
    QMenu* doneRowMenu;
    QAction* openFolderAction;
    QTimer* elapsedTimer;

    void showNewScanResult(); // after a scan: numbers every row and resets its state
    void showAllRows();       // numbers every row, states kept
    void clearRows();         // no rows; to be called before the records are freed

    // The name filter.
    void onNameFilterClicked();
    void onNameFilterEdited();
    void showFilteredRows();

    // The check rules; they change hidden rows too.
    void checkAll();
    void uncheckAll();
    void invertChecks();
    void checkAllButFirst();
    void checkOldest();
    void checkNewest();

    void fillRowItem(ResultRowItem& item) const;
    QColor rowBackground(const ResultRowItem& item) const;
    // Positions are in the list's viewport coordinates.
    void onStateImageClicked(const QPoint& pos);
    void onRowDoubleClicked(const QPoint& pos);
    void onResultViewPressed(Qt::MouseButton button, const QPoint& pos, const QPoint& globalPos);
    void onShowInFolderTriggered();
    void onOpenFolderTriggered();
    void onRowMenuAboutToShow();

    // The row menu's file actions on the selected row.
    void onDeleteTriggered();
    void onMoveToTrashTriggered();
    void onRenameTriggered();
    void onMoveToFolderTriggered();
    void onMoveWithStructureTriggered();

    // The batch actions on the checked rows that the filter shows.
    void deleteChecked();
    void moveCheckedToTrash();
    void moveCheckedToFolder(const std::string& dir);
    void renameChecked(const QString& prefix);

    // An entry of any kind named Name is in Folder (which ends with "/"): nothing may be
    // moved or renamed onto it.
    static bool nameTakenIn(const std::string& folder, std::string_view name);

    void onResultViewResized();
    void onElapsedTimerTick();

    static QString secondsToTimeText(int32_t seconds);
    static QString sizeColumnText(int64_t bytes);

    DuplicateRow* recordOfRow(int64_t row) const;
    DuplicateRow* selectedRecord() const;
    // The state image's area of a row, in viewport coordinates; empty for no such row.
    QRect stateImageRect(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using BatchAct = std::function<void(DuplicateRow&, ActionLogBatch*)>;

    void renumber(bool resetStates);
    void showRows(int64_t count);
    void applyRule(void (*rule)(DuplicateList&));
    DuplicateRow* actionRow() const;
    void moveRow(bool withStructure);
    bool confirm(const QString& text);
    void tell(const QString& text);
    std::optional<std::string> askFileName(const QString& caption, const QString& prompt,
                                           const std::string& value);
    std::optional<std::string> askFreeName(const std::string& folder, const QString& prompt,
                                           std::string value);
    void markDone(DuplicateRow& rec, RowState done);
    void writeLogEntry(const ActionLogEntry& entry, const LocalDateTime& day);
    void runBatch(const LocalDateTime& start, std::string header,
                  const std::function<QString(const DuplicateRow&)>& question, const BatchAct& act);
    bool isOnStateImage(const QPoint& pos) const;
    int selectedRow() const;
    int modifiedWidth() const;

    Application& app;
    int pressedStateRow = -1;        // the row whose state image the left button went down on
    std::vector<DuplicateRow*> rows; // record of each shown row, rebuilt at every renumbering
};
