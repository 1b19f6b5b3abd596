/*
 * Declares the options dialog with public widget pointers and handlers; the handlers are plain
 * members that the constructor connects to the buttons, while LoadSetting and SaveSetting move
 * values between the widgets and app.state.
 */
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class Application;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;

// The options dialog: shows the scan options and a few program flags, and copies them back on
// "Save". It keeps no storage of its own; the settings file is written at exit.
class TSettingForm : public QDialog {
    Q_OBJECT

public:
    // Builds every control and connects the buttons; the date and size fields start disabled until
    // a load or a tick enables them.
    explicit TSettingForm(Application& app);
    ~TSettingForm() override;

    // Child widgets created in the constructor, each with the dialog or a group box as its Qt
    // parent.
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QDateTimeEdit* DateTimePicker1;
    QLabel* Label4;
    QDateTimeEdit* DateTimePicker2;
    QCheckBox* CheckBox4;
    QLineEdit* Edit2;
    QComboBox* ComboBox2;
    QLabel* Label7;
    QLineEdit* Edit3;
    QComboBox* ComboBox3;
    QCheckBox* CheckBox8;
    QCheckBox* CheckBox6;
    QGroupBox* GroupBox2;
    QPushButton* cxButton1;
    QPushButton* cxButton2;
    QListWidget* ListView1;
    QCheckBox* CheckBox7;
    QGroupBox* GroupBox3;
    QPushButton* cxButton3;
    QPushButton* cxButton4;
    QListWidget* ListView2;
    QGroupBox* GroupBox1;
    QCheckBox* CheckBox13;
    QCheckBox* CheckBox14;
    QCheckBox* CheckBox15;
    QPushButton* Button1;
    QPushButton* LbSpeedButton1;
    QStatusBar* StatusBar1;
    QCheckBox* CheckBox10; // hidden: checkUpgradWhenStart
    QCheckBox* CheckBox12; // hidden: moveWithFolderStructure

    void FormActivate();
    // Copies app.state into every control and brings the enabled states in line with the scope
    // boxes.
    void LoadSetting();
    // Copies the controls back into app.state, except the minimum and maximum byte sizes, which
    // Button1Click sets.
    void SaveSetting();
    void setDateScope();
    void sizeScopeSet();
    void checkBox4Set();
    void loadExcludeStrToListView();
    void loadIncludeStrToListView();
    void saveListViewToExcluedStr();
    void saveListViewToIncluedStr();

    void Button1Click();
    void LbSpeedButton1Click();
    void cxButton1Click();
    void cxButton2Click();
    void cxButton3Click();
    void cxButton4Click();
    void ComboBox2Select();
    void CheckBox3MouseUp();
    void CheckBox4MouseUp();

private:
    void buildDateAndSize();
    void buildTypeLists();
    void addType(QListWidget* list, const QListWidget* other, bool toExcludeList);
    void showMessage(const std::string& text);

    // Must outlive the dialog; every read and write of the settings goes through its state.
    Application& app;
};
