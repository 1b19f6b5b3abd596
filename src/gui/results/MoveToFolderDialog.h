#pragma once

#include <QDialog>

// Created at start-up with the other windows; nothing shows it.
class MoveToFolderDialog : public QDialog {
    Q_OBJECT

public:
    explicit MoveToFolderDialog(QWidget* parent);
    ~MoveToFolderDialog() override;
};
