#pragma once

#include <QDialog>

class Application;

// The "Select Folders to Scan Duplicates" dialog: a frame around the folder page.
class TAddFileForm : public QDialog {
    Q_OBJECT

public:
    explicit TAddFileForm(Application& app);
    ~TAddFileForm() override;

    QWidget* Panel1;

private:
    void FormCreate();

    Application& app;
};
