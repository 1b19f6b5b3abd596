#pragma once

#include "core/results/ActionLogReader.h"
#include "gui/platform/BackgroundWork.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class Dialogs;
class Settings;
class WorkThreads;
class QAction;
class QCheckBox;
class QHideEvent;
class QLabel;
class QListWidget;
class QMenu;
class QPoint;
class QPushButton;
class QTableView;
class QTimer;
class LogTableModel;

// The action-log viewer: the days of the log folder, the actions of the selected day and the
// detail lines of the selected action; deletes days and switches the logging of file actions.
class LogViewerWindow : public QDialog {
    Q_OBJECT

public:
    LogViewerWindow(Settings& settings, Dialogs& dialogs, WorkThreads& threads, QWidget* parent);
    ~LogViewerWindow() override;

    // Called on the loading thread before a day's file is read; a test holds the load there.
    std::function<void(const std::string& day)> beforeReadingDay;

    static std::string logFolder();

    // A day is being read.
    bool loadingDay() const { return dayLoad.running(); }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* daysLabel;
    QListWidget* dayList;
    QLabel* actionsLabel;
    QLabel* loadingLabel; // beside actionsLabel while a day is read
    QTableView* actionView;
    QTableView* detailView;
    QPushButton* deleteAllButton;
    QCheckBox* logFileActionsCheck;
    QPushButton* closeButton;
    QMenu* dayMenu;
    QAction* deleteDayAction;
    QTimer* reloadTimer;
    void onActivated();
    void onReloadTimerTick();
    void onDaySelected();
    void onDayListRightClicked(const QPoint& pos);
    void onActionPressed();
    void onDeleteDayTriggered();
    void onDeleteAllClicked();
    void onLogFileActionsToggled();
    void onCloseClicked();

    struct LoadedDay;

    void buildDays();
    void buildActions();
    void buildDetails();
    void buildControls();
    void layOut();
    void loadDayList();
    // Reads the selected day on a thread of its own, letting go of a day still being read; its
    // actions are shown when it has been read, the last one selected when asked.
    void loadSelectedDay(bool selectLastAction);
    // Shows the details of the action whose header is line `headerLine` of dayLines.
    void showDetails(size_t headerLine);
    // Shows lines [first, second) of dayLines as the details.
    using DetailRange = std::pair<size_t, size_t>;
    void showDetailLines(DetailRange details);
    QString detailText(int row) const;
    QColor detailBackground(int row) const;
    const LogAction& actionOfRow(int row) const { return actions[static_cast<size_t>(row)]; }
    int selectedAction() const;
    void clearActions();
    void showLoadedDay(LoadedDay& loaded, bool selectLastAction);
    // Selects the last action and shows its detail lines, found when its day was read: on a
    // large day they take a while to find.
    void showLastAction(DetailRange details);
    // A day still being read is let go: whatever it gives is dropped.
    void stopLoading();
    void showLoading(bool loading);
    void reportFailedDeletes(const QStringList& failures);
    void warn(const QString& text);

    Settings& settings;
    Dialogs& dialogs;
    BackgroundWork dayLoad;
    TextLines dayLines;             // the day whose actions are shown
    TextLines shownDetails;         // the detail lines shown
    std::vector<LogAction> actions; // the rows of actionView
    LogTableModel* actionModel;
    LogTableModel* detailModel;
};
