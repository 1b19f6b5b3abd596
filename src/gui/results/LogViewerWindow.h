#pragma once

#include "core/results/ActionLogReader.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class Application;
class QAction;
class QCheckBox;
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
    LogViewerWindow(Application& app, QWidget* parent);
    ~LogViewerWindow() override;

    QLabel* daysLabel;
    QListWidget* dayList;
    QLabel* actionsLabel;
    QTableView* actionView;
    QTableView* detailView;
    QPushButton* deleteAllButton;
    QCheckBox* logFileActionsCheck;
    QPushButton* closeButton;
    QMenu* dayMenu;
    QAction* deleteDayAction;
    QTimer* reloadTimer;

    TextLines dayLines;     // the selected day's file
    TextLines shownDetails; // the detail lines shown

    static std::string logFolder();

    void onActivated();
    void onReloadTimerTick();
    void loadDayList();
    void loadSelectedDay();
    void listActions();
    // Shows the details of the action whose header is line `headerLine` of dayLines.
    void showDetails(size_t headerLine);

    void onDaySelected();
    void onDayListRightClicked(const QPoint& pos);
    void onActionPressed();
    QString detailText(int row) const;
    QColor detailBackground(int row) const;
    void onDeleteDayTriggered();
    void onDeleteAllClicked();
    void onLogFileActionsToggled();
    void onCloseClicked();

private:
    void buildDays();
    void buildActions();
    void buildDetails();
    void buildControls();
    void layOut();
    const LogAction& actionOfRow(int row) const { return actions[static_cast<size_t>(row)]; }
    int selectedAction() const;
    void clearActions();
    void reportFailedDeletes(const QStringList& failures);
    void warn(const QString& text);

    Application& app;
    std::vector<LogAction> actions; // the rows of actionView
    LogTableModel* actionModel;
    LogTableModel* detailModel;
};
