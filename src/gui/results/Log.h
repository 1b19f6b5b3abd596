#pragma once

#include "core/results/LogReader.h"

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
class TlogForm : public QDialog {
    Q_OBJECT

public:
    explicit TlogForm(Application& app);
    ~TlogForm() override;

    QLabel* Label1;
    QListWidget* ListBox1;
    QLabel* Label3;
    QTableView* ListView1;
    QTableView* ListView2;
    QPushButton* cxButton2;
    QCheckBox* CheckBox11;
    QPushButton* LbSpeedButton1;
    QMenu* PopupMenu1;
    QAction* Delete1;
    QTimer* Timer1;

    TextLines LogLines;   // the selected day's file
    TextLines LogDetails; // the detail lines shown

    static std::string getLogPath();

    void FormActivate();
    void Timer1Timer();
    void getLog();
    void setAction();
    void AnalysisAction();
    // Shows the details of the action whose header is line `headerLine` of LogLines.
    void AnalysisContent(size_t headerLine);

    void ListBox1Click();
    void ListBox1MouseUp(const QPoint& pos);
    void ListView1MouseDown();
    QString ListView2Data(int row) const;
    QColor ListView2CustomDrawItem(int row) const;
    void Delete1Click();
    void cxButton2Click();
    void CheckBox11Click();
    void LbSpeedButton1Click();

private:
    const LogAction& actionOfRow(int row) const { return actions[static_cast<size_t>(row)]; }
    int selectedAction() const;
    void clearActions();
    void reportFailedDeletes(const QStringList& failures);

    Application& app;
    std::vector<LogAction> actions; // the rows of ListView1
    LogTableModel* actionModel;
    LogTableModel* detailModel;
};
