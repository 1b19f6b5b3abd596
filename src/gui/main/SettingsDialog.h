/*
 * Declares the options dialog. Its raw pointers are child widgets that the constructor creates and
 * Qt's parent tree owns. The three references are services the dialog uses without owning, so they
 * must outlive it. Forward declarations keep the widget headers out of files that include this
 * one.
 */
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class BusyState;
class Dialogs;
class Settings;
struct LocalClock;
struct StoredSettings;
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
class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    // Its date pickers start at today, by `clock`.
    SettingsDialog(Settings& settings, BusyState& busy, Dialogs& dialogs, const LocalClock& clock,
                   QWidget* parent);
    ~SettingsDialog() override;

private:
    QCheckBox* skipSystemFoldersCheck;
    QCheckBox* skipHiddenFilesCheck;
    // Its ticked state also decides whether the two date pickers are enabled.
    QCheckBox* dateScopeCheck;
    QDateTimeEdit* fromDateEdit;
    QLabel* dateToLabel;
    QDateTimeEdit* toDateEdit;
    // Its ticked state also decides whether the size edits and unit boxes are enabled.
    QCheckBox* sizeScopeCheck;
    QLineEdit* minSizeEdit;
    QComboBox* minSizeUnitBox;
    QLabel* sizeToLabel;
    QLineEdit* maxSizeEdit;
    QComboBox* maxSizeUnitBox;
    QCheckBox* showChartCheck;
    QCheckBox* excludeTypesCheck;
    QGroupBox* excludeTypesGroup;
    QPushButton* addExcludeTypeButton;
    QPushButton* deleteExcludeTypeButton;
    QListWidget* excludeTypesList;
    QCheckBox* includeTypesCheck;
    QGroupBox* includeTypesGroup;
    QPushButton* addIncludeTypeButton;
    QPushButton* deleteIncludeTypeButton;
    QListWidget* includeTypesList;
    QGroupBox* mp3TagGroup;
    QCheckBox* mp3TitleCheck;
    QCheckBox* mp3ArtistCheck;
    QCheckBox* mp3AlbumCheck;
    QPushButton* saveButton;
    QPushButton* cancelButton;
    QStatusBar* statusBar;
    QCheckBox* upgradeAtStartCheck;          // hidden: checkUpgradeAtStart
    QCheckBox* moveWithFolderStructureCheck; // hidden: moveWithFolderStructure
    void onActivated();
    void onSaveClicked();
    void onCancelClicked();
    void onAddExcludeTypeClicked();
    void onDeleteExcludeTypeClicked();
    void onAddIncludeTypeClicked();
    void onDeleteIncludeTypeClicked();
    void onMinSizeUnitActivated();
    void onDateScopeMouseReleased();
    void onSizeScopeMouseReleased();

    // loadControls copies Settings into the widgets. storeControls copies the widgets into a
    // StoredSettings handed over by Settings::change, writing all but minSize and maxSize, which
    // onSaveClicked sets itself.
    void loadControls();
    void storeControls(StoredSettings& s);
    void storeDates(StoredSettings& s);
    void storeSizeFields(StoredSettings& s);
    void enableSizeFields();
    void loadExcludeTypes();
    void loadIncludeTypes();
    void storeExcludeTypes(StoredSettings& s);
    void storeIncludeTypes(StoredSettings& s);

    // These add rows to the dialog's column layout, so they run only after that layout exists.
    void buildDateAndSize(int32_t today);
    void buildTypeLists();
    // other is the opposite list, passed so that a new type can be checked against both lists.
    void addType(QListWidget* list, const QListWidget* other, bool toExcludeList);
    void showMessage(const std::string& text);

    Settings& settings;
    BusyState& busy;
    Dialogs& dialogs;
};
