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

std::string fileBytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

QString takenNamePrompt(std::string_view name) {
    return " '" + fileNameText(name) + "' already exits in folder, please input a new file name";
}

// The question before a row's file is deleted or moved to the trash, alone or in a batch.
QString removeQuestion(FileAction action, const DuplicateRow& rec) {
    const QString path = fileNameText(rec.fullPath());
    return action == FileAction::Delete ? "Are you sure to delete " + path + "(Permanently Remove)?"
                                        : "Are you sure to move " + path + " to Recycle Bin?";
}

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
    return dialogs.message(parent, kConfirm, text, Dialogs::Buttons::YesCancel,
                           Dialogs::Icon::Question) == Dialogs::Button::Yes;
}

void ResultActions::tell(const QString& text) {
    dialogs.message(parent, kTitle, text, Dialogs::Buttons::Ok, Dialogs::Icon::None);
}

std::optional<std::string> ResultActions::askFileName(const QString& caption, const QString& prompt,
                                                      const std::string& value) {
    const QString shown = QFile::decodeName(QByteArray::fromStdString(value));
    QString entry = shown;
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

void ResultActions::markDone(DuplicateRow& rec, const FileActionRequest& request,
                             const MoveResult& result) {
    DuplicateList& list = model.rows();
    switch (request.action) {
    case FileAction::Delete:
        rec.state = RowState::Deleted;
        break;
    case FileAction::Trash:
        rec.state = RowState::MovedToTrash;
        break;
    case FileAction::Move:
        list.setPath(rec, targetFolderPath(request.target),
                     withTrailingSlash(request.target.folder).size());
        list.setName(rec, result.name);
        list.setIdentity(rec, result.id);
        rec.changed = result.changed;
        rec.state = RowState::MovedToFolder;
        break;
    case FileAction::Rename:
        list.setName(rec, result.name);
        rec.state = RowState::Renamed;
        break;
    }
    model.recordChanged(rec);
}

FileRecord ResultActions::recordOf(const DuplicateRow& rec) const {
    return fileRecordOf(model.rows(), rec);
}

void ResultActions::deleteRow(DuplicateRow* rec) {
    removeRow(rec, FileAction::Delete);
}

void ResultActions::trashRow(DuplicateRow* rec) {
    removeRow(rec, FileAction::Trash);
}

void ResultActions::removeRow(DuplicateRow* rec, FileAction action) {
    if (busy.busy() || !rec) {
        return;
    }
    BusyGuard operation(busy);
    if (!confirm(removeQuestion(action, *rec))) {
        return;
    }
    const FileActionRequest request{action, recordOf(*rec), {}};
    runner.runOne(request, [&](const MoveResult& result) { markDone(*rec, request, result); });
}

void ResultActions::renameRow(DuplicateRow* rec) {
    if (busy.busy() || !rec) {
        return;
    }
    BusyGuard operation(busy);
    const std::string name(rec->name());
    std::optional<std::string> newName = askFileName("Rename file" + fileNameText(name),
                                                     QStringLiteral("Please input new name"), name);
    if (!newName) {
        return;
    }
    newName = askFreeName(rec->path(), takenNamePrompt(name), *newName);
    if (!newName || *newName == name) {
        return;
    }
    const FileActionRequest request{FileAction::Rename, recordOf(*rec), {{}, {}, *newName}};
    runner.runOne(request, [&](const MoveResult& result) { markDone(*rec, request, result); });
}

void ResultActions::moveRow(DuplicateRow* rec, bool withStructure) {
    if (busy.busy() || !rec) {
        return;
    }
    BusyGuard operation(busy);
    settings.change(
        [withStructure](StoredSettings& s) { s.flags.moveWithFolderStructure = withStructure; });
    const std::optional<std::string> chosen = chooseFolder(dialogs, parent, kFolderTitle);
    if (!chosen) {
        return;
    }
    const std::string name(rec->name());
    MoveTarget target = moveTarget(*chosen, rec->path(), withStructure);
    const std::string folder = targetFolderPath(target);
    if (!confirm("Are you sure to move " + fileNameText(rec->fullPath()) + " to " +
                 fileNameText(folder + name) + " ?")) {
        return;
    }
    std::optional<std::string> newName = askFreeName(
        folder,
        "File " + fileNameText(name) + " already exists in '" + fileNameText(folder) + "'.\r\n" +
            " Enter a new file name to continue, Click Cancel to cancel moving",
        name);
    if (!newName) {
        return;
    }
    target.name = std::move(*newName);
    const FileActionRequest request{FileAction::Move, recordOf(*rec), std::move(target)};
    runner.runOne(request, [&](const MoveResult& result) { markDone(*rec, request, result); });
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
    std::vector<DuplicateRow*> rows;
    for (DuplicateRow& rec : model.rows()) {
        if (takesPartInBatch(rec) && !(leftAlone && leftAlone(rec))) {
            rows.push_back(&rec);
        }
    }
    FileBatch batch;
    batch.action = action;
    batch.count = rows.size();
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
        [](const DuplicateRow& rec) { return removeQuestion(FileAction::Delete, rec); },
        [this](DuplicateRow& rec) {
            return BatchFile{{FileAction::Delete, recordOf(rec), {}}};
        });
}

void ResultActions::moveCheckedToTrash() {
    runBatch(
        FileAction::Trash,
        [](const DuplicateRow& rec) { return removeQuestion(FileAction::Trash, rec); },
        [this](DuplicateRow& rec) -> std::optional<BatchFile> {
            // A network share has no trash.
            if (isOnRemoteFileSystem(rec.path())) {
                return std::nullopt;
            }
            return BatchFile{{FileAction::Trash, recordOf(rec), {}}};
        });
}

void ResultActions::moveCheckedToFolder(const std::string& dir) {
    const auto targetOf = [this, dir](const DuplicateRow& rec) {
        MoveTarget target =
            moveTarget(dir, rec.path(), settings.values().flags.moveWithFolderStructure);
        target.name = rec.name();
        return target;
    };
    runBatch(
        FileAction::Move,
        [targetOf](const DuplicateRow& rec) {
            const MoveTarget target = targetOf(rec);
            return "Are you sure to move " + fileNameText(rec.fullPath()) + " to " +
                   fileNameText(targetFolderPath(target) + target.name) + " ?";
        },
        [this, targetOf](DuplicateRow& rec) {
            // A name taken in the target folder gets a number before it.
            MoveTarget target = targetOf(rec);
            target.numberWhenTaken = true;
            return BatchFile{{FileAction::Move, recordOf(rec), std::move(target)}};
        },
        // Moving a file into the folder it lies in would do nothing: it is not asked about.
        [this, targetOf](const DuplicateRow& rec) {
            return isInTargetFolder(recordOf(rec), targetOf(rec));
        });
}

void ResultActions::renameChecked(const QString& prefix) {
    const std::string prefixBytes = fileBytes(prefix);
    runBatch(
        FileAction::Rename,
        [prefixBytes](const DuplicateRow& rec) {
            return "Are you sure to rename " + fileNameText(rec.fullPath()) + " to " +
                   fileNameText(prefixBytes + std::string(rec.name())) + " ?";
        },
        [this, prefixBytes](DuplicateRow& rec) -> std::optional<BatchFile> {
            const std::optional<std::string> newName = askFreeName(
                rec.path(), takenNamePrompt(rec.name()), prefixBytes + std::string(rec.name()));
            if (!newName) {
                return std::nullopt;
            }
            return BatchFile{{FileAction::Rename, recordOf(rec), {{}, {}, *newName}}};
        });
}
