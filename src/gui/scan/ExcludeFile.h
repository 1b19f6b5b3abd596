#pragma once

#include <QDialog>

class Application;

// Created at start-up with the other windows; nothing shows it.
class TExcludeFileForm : public QDialog {
    Q_OBJECT

public:
    explicit TExcludeFileForm(Application& app);
    ~TExcludeFileForm() override;
};
