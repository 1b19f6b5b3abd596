/*
 * Declares QtDialogs, the Dialogs interface on Qt's standard message, input and file boxes. Each
 * method opens a modal box and returns when the box closes.
 */
#pragma once

#include "gui/platform/Dialogs.h"

// The dialogs seam on Qt's standard boxes.
class QtDialogs : public Dialogs {
public:
    Button message(QWidget* parent, const QString& title, const QString& text, Buttons buttons,
                   Icon icon) override;
    // Empty details give the same box as message.
    Button messageWithDetails(QWidget* parent, const QString& title, const QString& text,
                              const QString& details, Buttons buttons, Icon icon) override;
    std::optional<QString> inputBox(QWidget* parent, const QString& title, const QString& prompt,
                                    const QString& text) override;
    std::optional<QString> browseFolder(QWidget* parent, const QString& title) override;
    std::optional<QString> openFile(QWidget* parent, const QString& title,
                                    const QStringList& nameFilters) override;
};
