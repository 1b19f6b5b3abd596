#pragma once

#include "core/scan/ScanState.h"

#include <QColor>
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
struct ListItem {
    int64_t Index = 0;
    QString Caption;      // "Group"
    QStringList SubItems; // the other columns, left to right
    int StateIndex = -1;  // index into ImageList1, -1 for none
};

struct ListColumn {
    const char* caption;
    int width;
};
inline constexpr std::array<ListColumn, 9> kListColumns = {{{"Group", 70},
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
class TSearchResultForm : public QWidget {
    Q_OBJECT

public:
    explicit TSearchResultForm(Application& app, QWidget* parent = nullptr);
    ~TSearchResultForm() override;

    QLineEdit* Edit2;
    QLabel* Label1;
    QLabel* Label5;
    QTableView* ListView1;
    ResultModel* model;
    std::array<QPixmap, 7> ImageList1;
    QMenu* PopupMenu1;
    QAction* OpenPath1;
    QAction* Delete1;
    QAction* MovetoRecycleBin1;
    QAction* Rename1;
    QAction* MovetoFolder1;
    QAction* Moveto1;
    QMenu* PopupMenu2;
    QAction* OpenFolder1;
    QTimer* Timer1;

    void ArrangeScanResult2(); // after a scan: numbers every row and resets its state
    void ArrangeScanResult();  // numbers every row, states kept
    void ClearList();          // no rows; to be called before the records are freed

    // The name filter.
    void Edit2Click();
    void Edit2Change();
    void ShowSearchFile();

    // The check rules; they change hidden rows too.
    void selectAll();
    void unselect();
    void inverse();
    void selectAllExceptFirst();
    void SelectOldestFolders();
    void SelectNewestFolders();

    void ListView1Data(ListItem& item) const;
    QColor ListView1CustomDrawItem(const ListItem& item) const;
    // Positions are in the list's viewport coordinates.
    void ListView1Click(const QPoint& pos);
    void ListView1DblClick(const QPoint& pos);
    void ListView1MouseDown(Qt::MouseButton button, const QPoint& pos, const QPoint& globalPos);
    void OpenPath1Click();
    void OpenFolder1Click();
    void PopupMenu1Popup();

    // The row menu's file actions on the selected row.
    void Delete1Click();
    void MovetoRecycleBin1Click();
    void Rename1Click();
    void MovetoFolder1Click();
    void Moveto1Click();

    // The batch actions on the checked rows that the filter shows.
    void BatchDelete();
    void moveToRecycle();
    void moveToFolder(const std::string& Dir);
    void changeFileName(const QString& Prefix);

    // An entry of any kind named Name is in Folder (which ends with "/"): nothing may be
    // moved or renamed onto it.
    static bool FileExistsIn(const std::string& Folder, std::string_view Name);

    void ListView1Resize();
    void Timer1Timer();

    static QString SecondsToTimeText(int32_t seconds);
    static QString BytesToStr(int64_t i64Size);

    GMyRec* recordOfRow(int64_t row) const;
    GMyRec* selectedRecord() const;
    // The state image's area of a row, in viewport coordinates; empty for no such row.
    QRect stateImageRect(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using BatchAct = std::function<void(GMyRec&, ActionLogBatch*)>;

    void renumber(bool resetStates);
    void showRows(int64_t count);
    void applyRule(void (*rule)(TDupList&));
    GMyRec* actionRow() const;
    void moveRow(bool withStructure);
    bool confirm(const QString& text);
    void tell(const QString& text);
    std::optional<std::string> askFileName(const QString& caption, const QString& prompt,
                                           const std::string& value);
    std::optional<std::string> askFreeName(const std::string& folder, const QString& prompt,
                                           std::string value);
    void markDone(GMyRec& rec, int32_t image);
    void logEntry(const ActionLogEntry& entry, const LocalDateTime& day);
    void runBatch(const LocalDateTime& start, std::string header,
                  const std::function<QString(const GMyRec&)>& question, const BatchAct& act);
    bool onStateImage(const QPoint& pos) const;
    int selectedRow() const;
    int modifiedWidth() const;

    Application& app;
    int pressedStateRow = -1;  // the row whose state image the left button went down on
    std::vector<GMyRec*> rows; // record of each shown row, rebuilt at every renumbering
};
