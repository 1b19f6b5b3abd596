#pragma once

#include <QDialog>

// Created at start-up with the other windows; nothing shows it.
class ExcludedFoldersDialog : public QDialog {
    Q_OBJECT

public:
    explicit ExcludedFoldersDialog(QWidget* parent);
    ~ExcludedFoldersDialog() override;
};
