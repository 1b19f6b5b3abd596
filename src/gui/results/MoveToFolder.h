#pragma once

#include <QDialog>

class Application;

// Created at start-up with the other windows; nothing shows it.
class TMoveToFolderForm : public QDialog {
    Q_OBJECT

public:
    explicit TMoveToFolderForm(Application& app);
    ~TMoveToFolderForm() override;
};
