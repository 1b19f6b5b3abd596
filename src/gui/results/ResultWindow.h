#pragma once

#include "core/scan/ScanState.h"

#include <QColor>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>

class Application;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class ResultList;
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

// The result window: the duplicate list as a virtual list, one row per record, groups in
// alternating colours, a state image in front of each row; the name filter above it and the
// row menus. The rows, the filter and the rules are the application's ResultList, the file
// actions its ResultActions.
class ResultWindow : public QWidget {
    Q_OBJECT

public:
    ResultWindow(Application& app, QWidget* parent);
    ~ResultWindow() override;

    QLineEdit* nameFilterEdit;
    QLabel* scanStatusLabel;
    QLabel* scanSummaryLabel;
    QTableView* resultView;
    ResultModel* model;
    std::array<QPixmap, 7> stateImages;
    QMenu* rowMenu;
    QAction* showInFolderAction;
    QAction* deleteAction;
    QAction* moveToTrashAction;
    QAction* renameAction;
    QAction* moveToFolderAction;
    QAction* moveWithStructureAction;
    QMenu* doneRowMenu;
    QAction* openFolderAction;

    void onNameFilterClicked();
    void onNameFilterEdited();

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

    void onResultViewResized();
    void onScanStarted();
    void onScanFinished(const QString& summaryLine);

    DuplicateRow* selectedRecord() const;
    // The state image's area of a row, in viewport coordinates; empty for no such row.
    QRect stateImageRect(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLabels();
    void buildView();
    void buildMenus();
    void showRows(int64_t count);
    void showAllRowsChanged();
    void showRowChanged(int64_t row);
    void updateRowMenu();
    DuplicateRow* actionRow() const;
    bool isOnStateImage(const QPoint& pos) const;
    int selectedRow() const;
    int modifiedWidth() const;

    Application& app;
    ResultList& list;
    int pressedStateRow = -1; // the row whose state image the left button went down on
};
