/*
 * Runs the delete, trash, rename and move actions on one result row or on the checked rows. Each
 * public action returns at once when the shared BusyState reports busy, and otherwise holds a
 * BusyGuard for the whole dialog and file work. It asks the user, builds a FileActionRequest from
 * the row's FileRecord and hands it to FileActionRunner. The runner reports each success back
 * through markDone, which updates the row in the model's DuplicateList and notifies the model. For
 * batches, the rows are collected first and the runner then calls the ask, prepare and done
 * callbacks by index into that list.
 */
#include "gui/results/ResultActions.h"

#include "core/platform/FileOps.h"
#include "core/platform/PathText.h"
#include "core/results/FileActionRules.h"
#include "gui/main/Settings.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/PathChoice.h"
#include "gui/results/ResultModel.h"

#include <QFile>

namespace {

const QString kTitle = QStringLiteral("Ferrowind");
const QString kConfirm = QStringLiteral("Confirm");
const QString kFolderTitle = QStringLiteral("Please specify a directory");

// Converts text to the local file-name encoding, the bytes the file functions receive.
std::string fileBytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

QString takenNamePrompt(std::string_view name) {
    return " '" + fileNameText(name) + "' already exits in folder, please input a new file name";
}

// The question before a row's file is deleted or moved to the trash, alone or in a batch.
QString removeQuestion(FileAction action, const DuplicateRow& duplicate) {
    const QString path = fileNameText(duplicate.fullPath());
    return action == FileAction::Delete ? "Are you sure to delete " + path + "(Permanently Remove)?"
                                        : "Are you sure to move " + path + " to Recycle Bin?";
}

// Any other button, such as Cancel or closing the box, counts as Skip for that row.
BatchAnswer batchAnswer(Dialogs::Button button) {
    switch (button) {
    case Dialogs::Button::Yes:
        return BatchAnswer::Yes;
    case Dialogs::Button::YesToAll:
        return BatchAnswer::YesToAll;
    case Dialogs::Button::NoToAll:
        return BatchAnswer::NoToAll;
    default:
        return BatchAnswer::Skip;
    }
}

} // namespace

ResultActions::ResultActions(const FileActionServices& services, ResultModel& model,
                             QWidget* dialogParent)
    : host(services, dialogParent, FileList::Results), dialogs(services.dialogs),
      busy(services.busy), settings(services.settings), model(model), parent(dialogParent),
      runner(host) {}

bool ResultActions::confirm(const QString& text) {
    // Only Yes counts as consent; Cancel or closing the box returns false.
    return dialogs.message(parent, kConfirm, text, Dialogs::Buttons::YesCancel,
                           Dialogs::Icon::Question) == Dialogs::Button::Yes;
}

void ResultActions::tell(const QString& text) {
    dialogs.message(parent, kTitle, text, Dialogs::Buttons::Ok, Dialogs::Icon::None);
}

std::optional<std::string> ResultActions::askFileName(const QString& caption, const QString& prompt,
                                                      const std::string& value) {
    // The name is shown decoded from file-name bytes; bytes that do not decode are shown as the
    // decoder replaces them.
    const QString shown = QFile::decodeName(QByteArray::fromStdString(value));
    QString entry = shown;
    // The loop ends only on a usable name or on Cancel. An unusable entry shows the rule and asks
    // again with the rejected text still in the box.
    for (;;) {
        const std::optional<QString> typed = dialogs.inputBox(parent, caption, prompt, entry);
        if (!typed) {
            return std::nullopt;
        }
        // Left as shown, the value keeps its bytes, also those that are no valid text.
        const std::string name = *typed == shown ? value : fileBytes(*typed);
        if (isUsableFileName(name)) {
            return name;
        }
        tell(QStringLiteral("Please enter a file name: it must not be empty, \".\" or \"..\", "
                            "and must not contain \"/\"."));
        entry = *typed;
    }
}

// Returns value itself, with no question, when it is free. Otherwise it keeps asking until the
// typed name is free or the user cancels. The name is appended to folder with no separator added
// in between.
std::optional<std::string> ResultActions::askFreeName(const std::string& folder,
                                                      const QString& prompt, std::string value) {
    while (entryExists(folder + value)) {
        std::optional<std::string> typed = askFileName(QString(), prompt, value);
        if (!typed) {
            return std::nullopt;
        }
        value = std::move(*typed);
    }
    return value;
}

void ResultActions::markDone(DuplicateRow& duplicate, const FileActionRequest& request,
                             const MoveResult& result) {
    DuplicateList& list = model.rows();
    switch (request.action) {
    case FileAction::Delete:
        duplicate.state = RowState::Deleted;
        break;
    case FileAction::Trash:
        duplicate.state = RowState::MovedToTrash;
        break;
    case FileAction::Move:
        // The path becomes the target folder, and the length of the chosen folder with its
        // trailing slash marks where the copied part of the path starts.
        list.setPath(duplicate, targetFolderPath(request.target),
                     withTrailingSlash(request.target.folder).size());
        list.setName(duplicate, result.name);
        list.setIdentity(duplicate, result.id);
        duplicate.changed = result.changed;
        duplicate.state = RowState::MovedToFolder;
        break;
    case FileAction::Rename:
        list.setName(duplicate, result.name);
        duplicate.state = RowState::Renamed;
        break;
    }
    // Called for every action, so the row is redrawn whatever was done to it.
    model.duplicateChanged(duplicate);
}

FileRecord ResultActions::recordOf(const DuplicateRow& duplicate) const {
    return fileRecordOf(model.rows(), duplicate);
}

void ResultActions::deleteRow(DuplicateRow* duplicate) {
    removeRow(duplicate, FileAction::Delete);
}

void ResultActions::trashRow(DuplicateRow* duplicate) {
    removeRow(duplicate, FileAction::Trash);
}

void ResultActions::removeRow(DuplicateRow* duplicate, FileAction action) {
    if (busy.busy() || !duplicate) {
        return;
    }
    // The guard is taken before the question, so the whole time the box is open counts as busy and
    // other actions return at once.
    BusyGuard operation(busy);
    if (!confirm(removeQuestion(action, *duplicate))) {
        return;
    }
    // Delete and trash need no target, so the request's third part stays empty.
    const FileActionRequest request{action, recordOf(*duplicate), {}};
    runner.runOne(request,
                  [&](const MoveResult& result) { markDone(*duplicate, request, result); });
}

void ResultActions::renameRow(DuplicateRow* duplicate) {
    if (busy.busy() || !duplicate) {
        return;
    }
    BusyGuard operation(busy);
    const std::string name(duplicate->name());
    std::optional<std::string> newName = askFileName("Rename file" + fileNameText(name),
                                                     QStringLiteral("Please input new name"), name);
    if (!newName) {
        return;
    }
    // The first name is also checked against the row's folder, and a taken one prompts again.
    // Nothing is done if the final name is the current one.
    newName = askFreeName(duplicate->path(), takenNamePrompt(name), *newName);
    if (!newName || *newName == name) {
        return;
    }
    const FileActionRequest request{FileAction::Rename, recordOf(*duplicate), {{}, {}, *newName}};
    runner.runOne(request,
                  [&](const MoveResult& result) { markDone(*duplicate, request, result); });
}

void ResultActions::moveRow(DuplicateRow* duplicate, bool withStructure) {
    if (busy.busy() || !duplicate) {
        return;
    }
    BusyGuard operation(busy);
    // The structure choice is stored before the folder is asked for, so it stays even when the
    // user cancels afterwards.
    settings.change(
        [withStructure](StoredSettings& s) { s.flags.moveWithFolderStructure = withStructure; });
    const std::optional<std::string> chosen = chooseFolder(dialogs, parent, kFolderTitle);
    if (!chosen) {
        return;
    }
    const std::string name(duplicate->name());
    // With withStructure set, moveTarget receives the row's folder as well, so the target can
    // rebuild that folder below the chosen one.
    MoveTarget target = moveTarget(*chosen, duplicate->path(), withStructure);
    const std::string folder = targetFolderPath(target);
    if (!confirm("Are you sure to move " + fileNameText(duplicate->fullPath()) + " to " +
                 fileNameText(folder + name) + " ?")) {
        return;
    }
    // A name already taken in the target folder must be replaced or the move cancelled; the
    // default is the file's current name.
    std::optional<std::string> newName = askFreeName(
        folder,
        "File " + fileNameText(name) + " already exists in '" + fileNameText(folder) + "'.\r\n" +
            " Enter a new file name to continue, Click Cancel to cancel moving",
        name);
    if (!newName) {
        return;
    }
    target.name = std::move(*newName);
    const FileActionRequest request{FileAction::Move, recordOf(*duplicate), std::move(target)};
    runner.runOne(request,
                  [&](const MoveResult& result) { markDone(*duplicate, request, result); });
}

// The rows shown when the batch starts: a filter typed while it runs changes nothing.
void ResultActions::runBatch(FileAction action,
                             const std::function<QString(const DuplicateRow&)>& question,
                             const Prepare& prepare,
                             const std::function<bool(const DuplicateRow&)>& leftAlone) {
    if (busy.busy()) {
        return;
    }
    BusyGuard operation(busy);
    // Rows are collected as pointers before any question, so the callbacks below address the same
    // rows by index i for the whole batch.
    std::vector<DuplicateRow*> rows;
    for (DuplicateRow& duplicate : model.rows()) {
        // leftAlone may be empty, and then only takesPartInBatch decides.
        if (takesPartInBatch(duplicate) && !(leftAlone && leftAlone(duplicate))) {
            rows.push_back(&duplicate);
        }
    }
    FileBatch batch;
    batch.action = action;
    batch.count = rows.size();
    // The callbacks capture locals by reference; they are used only inside runner.runBatch, which
    // is called before those locals go out of scope.
    batch.ask = [&](size_t i) {
        return batchAnswer(dialogs.message(parent, kConfirm, question(*rows[i]),
                                           Dialogs::Buttons::YesCancelNoToAllYesToAll,
                                           Dialogs::Icon::Question));
    };
    batch.prepare = [&](size_t i) { return prepare(*rows[i]); };
    batch.done = [&](size_t i, const FileActionRequest& request, const MoveResult& result) {
        markDone(*rows[i], request, result);
    };
    runner.runBatch(batch);
}

void ResultActions::deleteChecked() {
    runBatch(
        FileAction::Delete,
        [](const DuplicateRow& duplicate) { return removeQuestion(FileAction::Delete, duplicate); },
        [this](DuplicateRow& duplicate) {
            return BatchFile{{FileAction::Delete, recordOf(duplicate), {}}};
        });
}

void ResultActions::moveCheckedToTrash() {
    runBatch(
        FileAction::Trash,
        [](const DuplicateRow& duplicate) { return removeQuestion(FileAction::Trash, duplicate); },
        [this](DuplicateRow& duplicate) -> std::optional<BatchFile> {
            // A network share has no trash.
            if (isOnRemoteFileSystem(duplicate.path())) {
                return std::nullopt;
            }
            return BatchFile{{FileAction::Trash, recordOf(duplicate), {}}};
        });
}

void ResultActions::moveCheckedToFolder(const std::string& dir) {
    const auto targetOf = [this, dir](const DuplicateRow& duplicate) {
        MoveTarget target =
            moveTarget(dir, duplicate.path(), settings.values().flags.moveWithFolderStructure);
        target.name = duplicate.name();
        return target;
    };
    runBatch(
        FileAction::Move,
        [targetOf](const DuplicateRow& duplicate) {
            const MoveTarget target = targetOf(duplicate);
            return "Are you sure to move " + fileNameText(duplicate.fullPath()) + " to " +
                   fileNameText(targetFolderPath(target) + target.name) + " ?";
        },
        [this, targetOf](DuplicateRow& duplicate) {
            // A name taken in the target folder gets a number before it.
            MoveTarget target = targetOf(duplicate);
            // The name is not asked for here; numberWhenTaken is set instead.
            target.numberWhenTaken = true;
            return BatchFile{{FileAction::Move, recordOf(duplicate), std::move(target)}};
        },
        // Moving a file into the folder it lies in would do nothing: it is not asked about.
        [this, targetOf, inFolder = TargetFolderCheck()](const DuplicateRow& duplicate) mutable {
            return inFolder.isInTargetFolder(recordOf(duplicate), targetOf(duplicate));
        });
}

void ResultActions::renameChecked(const QString& prefix) {
    // The prefix is converted once and joined as bytes to each old name; for example, "Copy_" and
    // "a.txt" give "Copy_a.txt".
    const std::string prefixBytes = fileBytes(prefix);
    runBatch(
        FileAction::Rename,
        [prefixBytes](const DuplicateRow& duplicate) {
            return "Are you sure to rename " + fileNameText(duplicate.fullPath()) + " to " +
                   fileNameText(prefixBytes + std::string(duplicate.name())) + " ?";
        },
        [this, prefixBytes](DuplicateRow& duplicate) -> std::optional<BatchFile> {
            // A taken new name prompts for another; Cancel gives no batch file for this row only.
            const std::optional<std::string> newName =
                askFreeName(duplicate.path(), takenNamePrompt(duplicate.name()),
                            prefixBytes + std::string(duplicate.name()));
            if (!newName) {
                return std::nullopt;
            }
            return BatchFile{{FileAction::Rename, recordOf(duplicate), {{}, {}, *newName}}};
        });
}
