#pragma once

#include "core/settings/AppState.h"
#include "gui/platform/Dialogs.h"
#include "core/settings/IniFile.h"
#include "core/platform/DosDateTime.h"
#include "gui/platform/DesktopServices.h"
#include "core/scan/ScanThread.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TMainForm;
class TExcludeFileForm;
class TSearchResultForm;
class TSettingForm;
class TAddFileForm;
class TSelectFolderForm;
class TSolveForm;
class TChartForm;
class TCRCcalculatorForm;
class TlogForm;
class TFileSearchForm;
class TMoveToFolderForm;
class TRenameFilesForm;
class TSearchingForm;
class TAboutForm;
class TChart100Form;
class TF100LargestFileForm;
class TF100SetForm;
class TUpgradeInfoForm;
class TUpgradeDownloadForm;
class UpgradeClient;

// The current local date and time, packed as an MS-DOS date-time.
int32_t CurrentDosDateTime();

// The current local date and time to the second.
LocalDateTime CurrentLocalDateTime();

// The one application object: program-wide state, the seams to the desktop, the checksum
// worker and every window. Windows get it by reference and find each other through it.
class Application {
public:
    Application(std::unique_ptr<Dialogs> dialogs, std::unique_ptr<DesktopServices> desktop,
                std::function<int32_t()> nowDosDateTime = CurrentDosDateTime,
                std::function<LocalDateTime()> nowLocal = CurrentLocalDateTime);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Creates every window once, hidden, in the start-up order, the main window first.
    void CreateWindows();
    const std::vector<QWidget*>& windowsInCreationOrder() const { return creationOrder; }

    Dialogs& dialogs() { return *dialogs_; }
    DesktopServices& desktop() { return *desktop_; }
    int32_t nowDosDateTime() const { return nowDosDateTime_(); }
    // The clock of the action log's stamps and day files.
    LocalDateTime now() const { return nowLocal_(); }

    // Raises every stop flag: a running scan descends no further, a worker job ends, the
    // largest-files scan stops, an upgrade download breaks off.
    void StopSearches();

    // One long operation at a time: while one runs (and pumps events), commands that could
    // start another or change the result list are refused.
    bool busy() const { return busy_; }

    AppState state;
    std::unique_ptr<IniFile> iniFile; // from readIni to the end of writeIni
    std::unique_ptr<TScanThread> CrcWorker;
    std::unique_ptr<UpgradeClient> upgradeClient;

    TMainForm* MainForm = nullptr;
    TSearchResultForm* EmbeddedResultForm = nullptr; // owned by MainForm's Panel1
    TExcludeFileForm* ExcludeFileForm = nullptr;     // never shown
    TSearchResultForm* SearchResultForm = nullptr;   // the second result window, never used
    TSettingForm* SettingForm = nullptr;
    TAddFileForm* AddFileForm = nullptr;
    TSelectFolderForm* SelectFolderForm = nullptr; // the folder page inside AddFileForm
    TSolveForm* SolveForm = nullptr;               // owns the batch menus, never shown
    TChartForm* ChartForm = nullptr;
    TCRCcalculatorForm* CRCcalculatorForm = nullptr;
    TlogForm* logForm = nullptr;
    TFileSearchForm* FileSearchForm = nullptr;
    TMoveToFolderForm* MoveToFolderForm = nullptr; // never shown
    TRenameFilesForm* RenameFilesForm = nullptr;
    TUpgradeInfoForm* UpgradeInfoForm = nullptr;
    TUpgradeDownloadForm* UpgradeDownloadForm = nullptr;
    TSearchingForm* SearchingForm = nullptr;
    TAboutForm* AboutForm = nullptr;
    TChart100Form* Chart100Form = nullptr;
    TF100LargestFileForm* F100LargestFileForm = nullptr;
    TF100SetForm* F100SetForm = nullptr;

private:
    friend class BusyGuard;

    template <typename Form> Form* create();

    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<DesktopServices> desktop_;
    std::function<int32_t()> nowDosDateTime_;
    std::function<LocalDateTime()> nowLocal_;
    bool busy_ = false;
    std::vector<std::unique_ptr<QWidget>> windows; // creation order; destroyed in reverse
    std::vector<QWidget*> creationOrder;
};

// Marks one long operation as running for its lifetime. An exit confirmed meanwhile is
// carried out once the operation has unwound, from the event loop.
class BusyGuard {
public:
    explicit BusyGuard(Application& app); // requires !app.busy()
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    Application& app;
};
