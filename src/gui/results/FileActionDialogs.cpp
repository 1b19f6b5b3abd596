/*
 * Gives the file-action runner its host in an Application window and turns the runner's notices
 * into message text. tell builds that text with fileActionNoticeText and shows it in an OK box
 * over the parent. The clock, the time text and the logging switch come from the application, and
 * processMessages pumps the event loop. Only the Delete and Trash failures differ by list: the
 * largest-files list gets short texts without the reason.
 */
#include "gui/results/FileActionDialogs.h"

#include "core/platform/PathText.h"
#include "gui/main/Application.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/LocaleText.h"

#include <QCoreApplication>

namespace {

// For example, "Could not delete P" with reason R becomes "Could not delete P: R.".
QString withReason(const QString& text, const FileActionNotice& notice) {
    return text + ": " + QString::fromStdString(notice.reason) + ".";
}

// Move names the whole target path built by targetPath, while Rename names only the new name.
QString failedText(const FileActionNotice& notice, FileList list) {
    const FileActionRequest& r = notice.request;
    const QString path = fileNameText(listedPath(r.file));
    const std::string target = targetPath(r, r.target.name);
    switch (r.action) {
    case FileAction::Delete:
        return list == FileList::LargestFiles ? "Can not delete file " + path
                                              : withReason("Could not delete " + path, notice);
    case FileAction::Trash:
        return list == FileList::LargestFiles
                   ? "Can not move " + path + " to recycle bin"
                   : withReason("Could not move " + path + " to the Recycle Bin", notice);
    case FileAction::Move:
        return withReason("Could not move " + path + " to " + fileNameText(target), notice);
    case FileAction::Rename:
        return withReason("Could not rename " + path + " to " + fileNameText(r.target.name),
                          notice);
    }
    // Reached only for an action value outside the four cases, which yields an empty text.
    return {};
}

} // namespace

QString fileActionNoticeText(const FileActionNotice& notice, FileList list) {
    // Only the NotLogged and NotStarted texts use this; the other kinds add the reason through
    // withReason.
    const QString reason = QString::fromUtf8(notice.reason);
    switch (notice.kind) {
    case FileActionNotice::Kind::LeftAlone:
        return withReason("Nothing was done to " + fileNameText(listedPath(notice.request.file)),
                          notice);
    case FileActionNotice::Kind::Failed:
        return failedText(notice, list);
    case FileActionNotice::Kind::NotLogged:
        // NotLogged means the file action already happened, while NotStarted means no file was
        // touched.
        return "The action was done, but the action log could not be written:\n" + reason;
    case FileActionNotice::Kind::NotStarted:
        return "The action log cannot be written, so nothing was done:\n" + reason;
    }
    return {};
}

FileActionDialogs::FileActionDialogs(Application& app, QWidget* parent, FileList list)
    : app(app), parent(parent), list(list) {}

bool FileActionDialogs::logsActions() const {
    return app.state.flags.logFileResolve;
}

LocalDateTime FileActionDialogs::now() const {
    return app.now();
}

std::string FileActionDialogs::timeText(const LocalDateTime& time) const {
    return longTimeText(time).toStdString();
}

void FileActionDialogs::tell(const FileActionNotice& notice) {
    // No icon is shown whatever the kind; the message is modal over the window that made this
    // host.
    app.dialogs().message(parent, QStringLiteral("Ferrowind"), fileActionNoticeText(notice, list),
                          Dialogs::Buttons::Ok, Dialogs::Icon::None);
}

void FileActionDialogs::processMessages() {
    // Lets pending window events run whenever the runner calls this.
    QCoreApplication::processEvents();
}
