#pragma once

#include <QDialog>

class Application;

// Created at start-up with the other windows; nothing shows it.
class MoveToFolderDialog : public QDialog {
    Q_OBJECT

public:
    MoveToFolderDialog(Application& app, QWidget* parent);
    ~MoveToFolderDialog() override;
};
