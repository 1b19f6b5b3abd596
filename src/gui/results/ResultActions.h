#pragma once

#include "core/results/DuplicateList.h"
#include "core/results/FileActionRunner.h"
#include "gui/results/FileActionWindowHost.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ResultModel;
class QWidget;

// The file actions on the result list: on one row (its menu) and on the checked rows that
// the name filter shows (the batch menu). Each asks first, then runs as one long operation
// through the file-action runner.
class ResultActions {
public:
    // Their boxes stand over `dialogParent`.
    ResultActions(const FileActionServices& services, ResultModel& model, QWidget* dialogParent);

    // On a row no action has touched yet; nothing for null.
    void deleteRow(DuplicateRow* duplicate);
    void trashRow(DuplicateRow* duplicate);
    void renameRow(DuplicateRow* duplicate);
    void moveRow(DuplicateRow* duplicate, bool withStructure);

    void deleteChecked();
    void moveCheckedToTrash();
    // Into `dir`, below it the row's folder when the settings say so.
    void moveCheckedToFolder(const std::string& dir);
    void renameChecked(const QString& prefix);

    FileActionWindowHost host; // public for its test hook

private:
    using Prepare = std::function<std::optional<BatchFile>(DuplicateRow&)>;

    // Deletes the row's file or moves it to the trash, once the user says Yes.
    void removeRow(DuplicateRow* duplicate, FileAction action);
    bool confirm(const QString& text);
    void tell(const QString& text);
    std::optional<std::string> askFileName(const QString& caption, const QString& prompt,
                                           const std::string& value);
    std::optional<std::string> askFreeName(const std::string& folder, const QString& prompt,
                                           std::string value);
    // The row shows what was done to its file.
    void markDone(DuplicateRow& duplicate, const FileActionRequest& request,
                  const MoveResult& result);
    FileRecord recordOf(const DuplicateRow& duplicate) const;
    // Rows for which `leftAlone` holds take no part: nothing is asked, done or logged for them.
    void runBatch(FileAction action, const std::function<QString(const DuplicateRow&)>& question,
                  const Prepare& prepare,
                  const std::function<bool(const DuplicateRow&)>& leftAlone = {});

    Dialogs& dialogs;
    BusyState& busy;
    Settings& settings;
    ResultModel& model;
    QWidget* parent;
    FileActionRunner runner;
};
