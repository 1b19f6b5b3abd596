#pragma once

#include <QDialog>

class Application;

// Created at start-up with the other windows; nothing shows it.
class ExcludedFoldersDialog : public QDialog {
    Q_OBJECT

public:
    ExcludedFoldersDialog(Application& app, QWidget* parent);
    ~ExcludedFoldersDialog() override;
};
