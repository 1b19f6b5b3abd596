/*
 * Tests the update check and download against a local HTTPS TestServer. Its certificate is made
 * once per suite and trusted through the client's SSL configuration. Each test starts the app,
 * writes a small shell script as the program file, and points the client at the server;
 * descriptor() builds the update information with the SHA-256 and size of the body the download
 * route is meant to serve. A check runs through upgradeCheck().start and, when it finds an offer,
 * shows the Update window, whose Yes button starts the download in the Download window and keeps
 * the app busy until it ends. The tests wait by running the event loop against a ten-second
 * deadline, then inspect the boxes shown, the program folder, the paths the server saw and the
 * stored settings.
 */
#include "gui/main/MainWindow.h"
#include "gui/support/AppFixture.h"
#include "gui/support/BusyCommands.h"
#include "gui/upgrade/TestServer.h"
#include "gui/upgrade/UpgradeCheck.h"
#include "gui/upgrade/UpgradeClient.h"
#include "gui/upgrade/UpgradeDownloadDialog.h"
#include "gui/upgrade/UpgradeOfferDialog.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using Button = Dialogs::Button;

// The path every check requests. kProgramPath is the path that the offered download URL points to.
const QString kDescriptorPath = QStringLiteral("/Update/Upgrade.inf");
const QString kProgramPath = QStringLiteral("/files/ferrowind");
// The text expected for each refused download that gets a message.
const QString kUnverified =
    QStringLiteral("The update cannot be verified, so it was not installed.");
// The program file's content before any update; expectProgramUntouched compares against it.
const std::string kOldProgram = "#!/bin/sh\nexit 0\n";

// Joins #name_Begin…#name_End fields with CRLF. The sha256 field is the lower-case hex digest of
// body and the size field is its byte count, so a download verifies only if the server serves
// exactly body. For example, a 5000-byte body gives "#size_Begin5000#size_End".
QByteArray descriptor(const QByteArray& version, const QByteArray& message, const QString& url,
                      const QByteArray& body) {
    return "#version_Begin" + version + "#version_End\r\n#message_Begin" + message +
           "#message_End\r\n#URL_Begin" + url.toLatin1() + "#URL_End\r\n#sha256_Begin" +
           QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() +
           "#sha256_End\r\n#size_Begin" + QByteArray::number(body.size()) + "#size_End\r\n";
}

class UpgradeTest : public AppFixture {
protected:
    // The openssl command runs once for the whole suite; every test's server and client share the
    // certificate through the static pointer.
    static void SetUpTestSuite() { certificate = new TestCertificate(TestCertificate::make()); }
    static void TearDownTestSuite() { delete certificate; }

    // The server is created before the client is given its address. The program file gets mode
    // 0750 so a later test can check that an installed update keeps that mode.
    void SetUp() override {
        AppFixture::SetUp();
        server = std::make_unique<TestServer>(*certificate);
        start();
        fs::create_directories(root / "program");
        std::ofstream(executable(), std::ios::binary) << kOldProgram;
        chmod(executable().c_str(), 0750);
        client().setServerAddress(server->address());
        client().setSslConfiguration(trusting());
        client().setExecutablePath(executable());
    }

    // The app is destroyed before the server that it may still be connected to.
    void TearDown() override {
        app.reset();
        server.reset();
        AppFixture::TearDown();
    }

    UpgradeClient& client() { return app->upgradeClient(); }
    MainWindow& main() { return *app->mainWindow(); }
    UpgradeOfferDialog& info() { return find<UpgradeOfferDialog>("upgradeOfferDialog"); }
    UpgradeDownloadDialog& download() {
        return find<UpgradeDownloadDialog>("upgradeDownloadDialog");
    }
    std::string executable() const { return (root / "program" / "ferrowind").string(); }

    QTimer* upgradeCheckTimer() { return child<QTimer>(main(), "upgradeCheckTimer"); }
    QAction* checkForUpdatesAction() { return child<QAction>(main(), "checkForUpdatesAction"); }
    QPushButton* yesButton() { return child<QPushButton>(info(), "yesButton"); }
    QLabel* messageLabel() { return child<QLabel>(info(), "messageLabel"); }
    QProgressBar* progressBar() { return child<QProgressBar>(download(), "progressBar"); }
    QLabel* sizeLabel() { return child<QLabel>(download(), "sizeLabel"); }
    QPushButton* cancelButton() { return child<QPushButton>(download(), "cancelButton"); }

    // Adds the suite's self-signed certificate as the only CA and keeps the rest of the default
    // configuration.
    static QSslConfiguration trusting() {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setCaCertificates({certificate->certificate});
        return configuration;
    }

    // Runs the event loop until `done` holds or ten seconds have passed.
    static bool waitFor(const std::function<bool()>& done) {
        // Each pass processes events for at most 10 ms. done() is asked once more after the loop,
        // so a condition that became true on the last pass is still reported.
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return done();
    }

    // A check from start to end, as the Help menu runs it but without its message.
    void check() {
        // Asserts that start accepted the check and that its callback ran. The outcome itself is
        // ignored; the tests read the result from the windows and from state.
        bool ended = false;
        ASSERT_TRUE(
            app->upgradeCheck().start([&ended](const UpgradeCheck::Outcome&) { ended = true; }));
        ASSERT_TRUE(waitFor([&ended] { return ended; }));
    }

    // A check that offers `body` as version 2.0.0 at kProgramPath, which answers `answer`.
    void offer(const QByteArray& body, const TestServer::Response& answer) {
        // The descriptor announces version 2.0.0 with the digest and size of body, while answer
        // decides what the download route really serves. The refusal cases are built from the gap
        // between the two.
        server->route(kDescriptorPath,
                      {200, descriptor("2.0.0", "", server->url(kProgramPath), body)});
        server->route(kProgramPath, answer);
        check();
        ASSERT_TRUE(info().isVisible());
    }
    // Serves body itself, so the download verifies unless its pace prevents completion.
    void offer(const QByteArray& body, TestServer::Pace pace = TestServer::Pace::Whole) {
        offer(body, {200, body, pace});
    }

    // "Yes" to an offer of `body` whose transfer the server holds right after its head, which
    // announces `announced` bytes; until the window has taken the head in, when its label
    // shows the size alone.
    void startHeldDownload(const QByteArray& body, qint64 announced) {
        // firstPart 0 sends only the head. announced lets the Content-Length differ from the body,
        // so very large sizes can be tested with a small body.
        TestServer::Response answer{200, body, TestServer::Pace::Hold};
        answer.announced = announced;
        answer.firstPart = 0;
        offer(body, answer);
        yesButton()->click();
        // The label reads "Total Size:" until the head's length has been taken in. Waiting for the
        // change puts the size on screen before any body byte arrives.
        ASSERT_TRUE(waitFor([this] { return !sizeLabel()->text().startsWith("Total Size:"); }));
    }
    void cancelHeldDownload() {
        // Busy must clear before release, so the rest of the body reaches a transfer that is
        // already cancelled.
        cancelButton()->click();
        ASSERT_TRUE(waitFor([this] { return !app->busyState().busy(); }));
        server->release();
    }

    // "Yes" in the Update window, then waits until the download has ended.
    void acceptAndWait() {
        yesButton()->click();
        ASSERT_TRUE(waitFor([this] { return !app->busyState().busy(); }));
    }

    // The first half of a held transfer is in.
    bool halfArrived() { return progressBar()->value() == 1572864 / 2; }

    std::vector<std::string> programFolder() const {
        std::vector<std::string> names;
        // Temporary files beside the program show up here. The names are sorted so comparisons do
        // not depend on directory order.
        for (const auto& entry : fs::directory_iterator(root / "program")) {
            names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The old content, no other file in the folder and no close-without-asking flag together mean
    // no install began.
    void expectProgramUntouched() {
        EXPECT_EQ(readWholeFile(executable()), kOldProgram);
        EXPECT_EQ(programFolder(), std::vector<std::string>{"ferrowind"});
        EXPECT_FALSE(main().closeWithoutAsking);
    }

    static inline TestCertificate* certificate = nullptr;
    std::unique_ptr<TestServer> server;
};

// A program that records how it was started, padded to one and a half megabytes.
QByteArray recordingProgram(const fs::path& record) {
    // The script prints $0 and each argument on its own line into a .part file and renames it to
    // record, so the record appears only when complete. A "#" starts a shell comment filled with
    // 'x' so the total is 1572864 bytes: the padding is 1572864 minus the script length minus one
    // for the last newline.
    const QByteArray file = QByteArray::fromStdString(record.string());
    QByteArray script = "#!/bin/sh\n{ printf '%s\\n' \"$0\"; for a in \"$@\"; do printf '%s\\n' "
                        "\"$a\"; done; } > '" +
                        file + ".part' && mv '" + file + ".part' '" + file + "'\nexit 0\n#";
    script += QByteArray(1572864 - script.size() - 1, 'x') + "\n";
    return script;
}

TEST_F(UpgradeTest, DescriptorCasesThroughTheServer) {
    const QString url = server->url(kProgramPath);
    // A version of 1.5.9 is the only case not offered. A different version text, whether older,
    // followed by CRLF or missing altogether, is offered. The last two rows pin down how URL
    // fields out of order or missing their #URL_Begin are read.
    const struct {
        QByteArray body;
        bool offered;
        QString message;
        std::string downloadUrl;
    } cases[] = {
        {"#version_Begin1.5.9#version_End#message_BeginHello#message_End#URL_Begin" +
             url.toLatin1() + "#URL_End",
         false, "", url.toStdString()},
        {"#version_Begin1.5.9\r\n#version_End#message_BeginLine one\nLine two#message_End", true,
         "Line one\nLine two", ""},
        {"#version_Begin1.5.8#version_End#message_BeginOlder#message_End", true, "Older", ""},
        {"<html><body>It works</body></html>", true, "", ""},
        {"#version_Begin1.5.9#version_End#URL_End" + url.toLatin1() + "#URL_Begin", false, "", ""},
        {"0123456789abcdef#URL_End#version_Begin1.5.9#version_End", false, "", "9abcdef"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        info().hide();
        // Both flags start opposite to the expected result, so every case must set them.
        app->upgradeCheck().isNewestVersion = !c.offered;
        app->settings().change([&](StoredSettings& s) { s.flags.checkUpgradeAtStart = true; });
        server->route(kDescriptorPath, {200, c.body});
        check();
        EXPECT_EQ(info().isVisible(), c.offered);
        EXPECT_EQ(app->upgradeCheck().isNewestVersion, !c.offered);
        // An offer clears the check-at-start setting; any other result sets it.
        EXPECT_EQ(app->settings().values().flags.checkUpgradeAtStart, !c.offered);
        EXPECT_EQ(app->upgradeCheck().offered().downloadUrl, c.downloadUrl);
        if (c.offered) {
            EXPECT_EQ(messageLabel()->text(), c.message);
        }
    }
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(UpgradeTest, TheServersMessageShowsAsTyped) {
    server->route(kDescriptorPath, {200, "#version_Begin2#version_End#message_Begin<b>New</b> "
                                         "&amp; better#message_End"});
    check();
    // Markup and entities stay as typed because the label uses plain text.
    EXPECT_EQ(messageLabel()->text(), "<b>New</b> &amp; better");
    EXPECT_EQ(messageLabel()->textFormat(), Qt::PlainText);
}

TEST_F(UpgradeTest, OneSilentCheckASecondAfterTheFirstShow) {
    server->route(kDescriptorPath, {200, "#version_Begin2.0.0#version_End"});
    // The start-up check runs whatever the setting says.
    app->settings().change([&](StoredSettings& s) { s.flags.checkUpgradeAtStart = false; });
    EXPECT_FALSE(upgradeCheckTimer()->isActive());
    // The timer starts before show, so at least 900 ms elapsed confirms the one-second delay
    // before the check.
    QElapsedTimer shown;
    shown.start();
    main().show();
    EXPECT_TRUE(upgradeCheckTimer()->isActive());
    EXPECT_EQ(upgradeCheckTimer()->interval(), 1000);
    ASSERT_TRUE(waitFor([this] { return info().isVisible(); }));
    EXPECT_GE(shown.elapsed(), 900);
    EXPECT_FALSE(upgradeCheckTimer()->isActive());
    EXPECT_EQ(server->requested, QStringList{kDescriptorPath});

    // Showing the window again starts no second check.
    main().hide();
    main().show();
    EXPECT_FALSE(upgradeCheckTimer()->isActive());
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(UpgradeTest, ManualCheckTellsWhatCameOfIt) {
    // Every case but an offer shows one box.
    const auto manualCheck = [this] {
        dialogs->answers = {Button::Ok};
        const size_t before = dialogs->shown.size();
        checkForUpdatesAction()->trigger();
        EXPECT_TRUE(waitFor([&] { return dialogs->shown.size() > before; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs->shown.size(), before + 1);
        EXPECT_EQ(dialogs->shown.back().buttons, Dialogs::Buttons::Ok);
        EXPECT_EQ(dialogs->shown.back().icon, Dialogs::Icon::None);
        return dialogs->shown.back().text;
    };

    // A check that fails says why, and changes nothing.
    server->route(kDescriptorPath, {500, "Server Error"});
    // The reason quotes the status line, and "Answer" is the reason phrase TestServer writes for
    // every status.
    EXPECT_EQ(manualCheck(), "Could not check for updates: the server answered 500 Answer.");
    EXPECT_FALSE(app->upgradeCheck().isNewestVersion);

    // A version equal to 1.5.9 makes this the newest, and the URL "kept" is remembered from it.
    server->route(kDescriptorPath, {200, "#version_Begin1.5.9#version_End#URL_Beginkept#URL_End"});
    EXPECT_EQ(manualCheck(), "You are using the newest version");
    EXPECT_TRUE(app->upgradeCheck().isNewestVersion);

    // After a good check a failing one still says only why it failed, and keeps what was found.
    const QString redirect = server->url("/elsewhere");
    // A 500 and a 302 both fail although their bodies offer version 2. The redirect is not
    // followed, as the request list shows below.
    for (const auto& [failure, reason] :
         {std::pair{TestServer::Response{500, "#version_Begin2#version_End"},
                    QStringLiteral("the server answered 500 Answer")},
          std::pair{TestServer::Response{302, "#version_Begin2#version_End",
                                         TestServer::Pace::Whole, redirect.toLatin1()},
                    QStringLiteral("the server answered 302 Answer")}}) {
        server->route(kDescriptorPath, failure);
        EXPECT_EQ(manualCheck(), "Could not check for updates: " + reason + ".");
        EXPECT_TRUE(app->upgradeCheck().isNewestVersion);
        EXPECT_EQ(app->upgradeCheck().offered().downloadUrl, "kept");
        EXPECT_FALSE(info().isVisible());
    }
    EXPECT_FALSE(server->requested.contains("/elsewhere"));

    // No server to be reached: the network's own words.
    client().setServerAddress(QStringLiteral("https://127.0.0.1:1"));
    const QString unreachable = manualCheck();
    EXPECT_TRUE(unreachable.startsWith("Could not check for updates: "))
        << unreachable.toStdString();
    EXPECT_GT(unreachable.size(), QStringLiteral("Could not check for updates: .").size());
    client().setServerAddress(server->address());

    // An offer says nothing beyond the Update window.
    server->route(kDescriptorPath, {200, "#version_Begin2.0.0#version_End"});
    const size_t boxes = dialogs->shown.size();
    checkForUpdatesAction()->trigger();
    ASSERT_TRUE(waitFor([this] { return info().isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs->shown.size(), boxes);
    EXPECT_FALSE(app->upgradeCheck().isNewestVersion);
}

// Whether the server holds its answer back, sends it too slowly or never takes up the
// connection at all, the check says it ran out of time.
TEST_F(UpgradeTest, ACheckThatRunsOutOfTimeSaysSo) {
    // The deadlines drop to one second, while the expected message keeps its fixed wording.
    client().setDeadlines(std::chrono::milliseconds(1000), std::chrono::milliseconds(1000));
    // Accepts TCP connections but never answers the TLS handshake.
    ListeningCounter silent;
    const struct {
        const char* name;
        QString address;
        TestServer::Pace pace;
    } cases[] = {{"held", server->address(), TestServer::Pace::Hold},
                 {"dripping", server->address(), TestServer::Pace::Drip},
                 {"silent", silent.address("https"), TestServer::Pace::Whole}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client().setServerAddress(c.address);
        server->route(kDescriptorPath, {200, "#version_Begin2.0.0#version_End", c.pace});
        dialogs->answers = {Button::Ok};
        const size_t boxes = dialogs->shown.size();
        checkForUpdatesAction()->trigger();
        ASSERT_TRUE(waitFor([&] { return dialogs->shown.size() > boxes; }));
        EXPECT_EQ(dialogs->shown.back().text,
                  "Could not check for updates: the server did not answer within a minute.");
        EXPECT_FALSE(info().isVisible());
        EXPECT_FALSE(app->upgradeCheck().isNewestVersion);
        // Lets held responses go so they do not carry into the next case.
        server->release();
    }
}

TEST_F(UpgradeTest, TheCheckAfterStartSaysNothingWhenItFails) {
    server->route(kDescriptorPath, {500, "Server Error"});
    main().show();
    // Waits for the request and the client's end, then gives one more event pass so any late box
    // would be recorded.
    ASSERT_TRUE(waitFor([this] { return server->requested.size() == 1 && !client().running(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_FALSE(info().isVisible());
}

TEST_F(UpgradeTest, CheckForUpdatesIsTheFirstHelpItemAndSaysWhenACheckRuns) {
    const QList<QAction*> items = child<QMenu>(main(), "helpMenu")->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[0], checkForUpdatesAction());
    EXPECT_EQ(checkForUpdatesAction()->text(), "Check for Updates");
    EXPECT_EQ(checkForUpdatesAction()->objectName(), "checkForUpdatesAction");
    EXPECT_TRUE(items[1]->isSeparator());

    // The held descriptor keeps the first check running when the second trigger comes. Two Ok
    // answers cover the "already running" box and the final result.
    server->route(kDescriptorPath,
                  {200, "#version_Begin1.5.9#version_End", TestServer::Pace::Hold});
    dialogs->answers = {Button::Ok, Button::Ok};
    checkForUpdatesAction()->trigger();
    ASSERT_TRUE(waitFor([this] { return server->requested.size() == 1; }));
    checkForUpdatesAction()->trigger();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "A check for updates is already running.");
    EXPECT_EQ(dialogs->shown[0].buttons, Dialogs::Buttons::Ok);
    // start() refuses a second check directly too, not only through the menu.
    EXPECT_FALSE(app->upgradeCheck().start());
    server->release();
    ASSERT_TRUE(waitFor([this] { return dialogs->shown.size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(server->requested.size(), 1);
    EXPECT_EQ(dialogs->shown[1].text, "You are using the newest version");
}

TEST_F(UpgradeTest, OnlyACertifiedHttpsServerIsAsked) {
    server->route(kDescriptorPath, {200, "#version_Begin2.0.0#version_End"});
    // A server whose certificate nobody vouches for.
    client().setSslConfiguration(QSslConfiguration::defaultConfiguration());
    check();
    EXPECT_FALSE(info().isVisible());
    EXPECT_FALSE(app->upgradeCheck().isNewestVersion);

    // Plain http is never asked at all.
    ListeningCounter plain;
    client().setServerAddress(plain.address("http"));
    check();
    // Extra event time lets any connection attempt reach the listener before called() is asked.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_FALSE(plain.called());
    EXPECT_FALSE(info().isVisible());
    EXPECT_TRUE(app->upgradeCheck().offered().downloadUrl.empty());
}

TEST_F(UpgradeTest, UpdateAndDownloadWindows) {
    UpgradeOfferDialog& update = info();
    EXPECT_EQ(update.windowTitle(), "Update");
    EXPECT_EQ(update.size(), QSize(398, 161));
    EXPECT_EQ(update.minimumSize(), update.maximumSize());
    EXPECT_EQ(update.parentWidget(), app->mainWindow());
    EXPECT_EQ(child<QLabel>(update, "pictureLabel")->size(), QSize(33, 33));
    EXPECT_EQ(child<QLabel>(update, "headlineLabel")->text(),
              "A newer version of Ferrowind  was released.");
    EXPECT_EQ(child<QLabel>(update, "questionLabel")->text(),
              "Do you want to update your version with the latest one?");
    EXPECT_EQ(yesButton()->text(), "Yes");
    EXPECT_EQ(child<QPushButton>(update, "noButton")->text(), "No");
    for (const char* name : {"headlineLabel", "questionLabel", "messageLabel"}) {
        const QLabel* label = child<QLabel>(update, name);
        EXPECT_EQ(label->font().pixelSize(), 12);
        EXPECT_EQ(label->font().styleHint(), QFont::Serif);
        // Each label's text must fit its width in its own font.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << label->text().toStdString();
    }

    UpgradeDownloadDialog& down = download();
    EXPECT_EQ(down.windowTitle(), "Download");
    EXPECT_EQ(down.size(), QSize(525, 116));
    EXPECT_EQ(down.minimumSize(), down.maximumSize());
    EXPECT_EQ(down.parentWidget(), app->mainWindow());
    EXPECT_EQ(child<QLabel>(down, "pictureLabel")->size(), QSize(81, 80));
    EXPECT_EQ(sizeLabel()->text(), "Total Size:");
    EXPECT_EQ(cancelButton()->text(), "Cancel");

    // "No" closes the offer and nothing is fetched.
    server->route(kDescriptorPath, {200, "#version_Begin2.0.0#version_End"});
    check();
    child<QPushButton>(update, "noButton")->click();
    EXPECT_FALSE(update.isVisible());
    EXPECT_FALSE(down.isVisible());
    // Only the descriptor was requested, so "No" fetched nothing.
    EXPECT_EQ(server->requested, QStringList{kDescriptorPath});
}

TEST_F(UpgradeTest, ProgressLabelForOneAndAHalfMegabytes) {
    const QByteArray program = recordingProgram(root / "started");
    // The announced length equals the real size, and the head alone is sent first.
    startHeldDownload(program, program.size());
    // 1572864 / 1048576 gives 1.5, shown as "1.50 MB " before any body byte has come.
    EXPECT_EQ(sizeLabel()->text(), "1.50 MB ");
    EXPECT_EQ(download().downloadTotal(), 1572864);
    EXPECT_EQ(progressBar()->maximum(), 1572864);
    EXPECT_EQ(progressBar()->value(), 0);
    // One more mebibyte arrives, so the label adds "1.00 MB" and the bar stands at 1048576.
    server->sendMore(1048576);
    ASSERT_TRUE(waitFor(
        [this] { return sizeLabel()->text() == "Total Size: 1.50 MB \nDownload : 1.00 MB "; }));
    EXPECT_EQ(progressBar()->value(), 1048576);
    cancelHeldDownload();
}

// The bar counts in int; from 2 GiB on it counts in coarser steps but still runs from empty
// to full. The server announces the size and sends the first bytes only: the steps that the
// bar takes for them are the steps of its full length.
TEST_F(UpgradeTest, TheProgressBarFollowsSizesOfTwoGibibytesAndMore) {
    constexpr int64_t kGiB = int64_t(1) << 30;
    const QByteArray first(4096, 'x');
    // The sizes sit on both sides of 2^31 bytes and reach 2^40.
    for (const int64_t total :
         {2 * kGiB - 1, 2 * kGiB, 3 * kGiB, 4 * kGiB, 5 * kGiB + 7, int64_t(1) << 40}) {
        SCOPED_TRACE(total);
        startHeldDownload(first, total);
        const int full = progressBar()->maximum();
        EXPECT_EQ(progressBar()->minimum(), 0);
        EXPECT_GE(full, 1 << 30);
        EXPECT_EQ(progressBar()->value(), 0);
        EXPECT_EQ(download().downloadTotal(), total);
        server->sendMore(first.size());
        ASSERT_TRUE(
            waitFor([this] { return sizeLabel()->text().endsWith("Download : 4.00 KB "); }));
        const int shown = progressBar()->value();
        ASSERT_GT(shown, 0);
        // step is the number of bytes per bar unit. For 2 GiB - 1 a step of 1 fits an int maximum
        // of 2147483647. For 4 GiB only a step of 4 meets these checks: the maximum is 1073741824
        // and 4096 bytes give 1024.
        EXPECT_EQ(first.size() % shown, 0);
        const int64_t step = first.size() / shown;
        EXPECT_EQ(full, total / step); // the whole transfer fills the bar
        cancelHeldDownload();
    }
}

TEST_F(UpgradeTest, AVerifiedDownloadReplacesTheProgramAndStartsIt) {
    const fs::path record = root / "started";
    const QByteArray program = recordingProgram(record);
    offer(program);
    // The changed setting must appear in the settings file after the update, so settings are saved
    // before the app closes.
    app->settings().change([&](StoredSettings& s) { s.options.compareMode = CompareMode::Size; });
    int closed = 0;
    QObject::connect(app->mainWindow(), &MainWindow::closed, [&closed] { ++closed; });
    // The inode taken before the update lets the test tell a rename into place from an overwrite.
    struct stat before {};
    stat(executable().c_str(), &before);
    // One Ok for the "Update Finished" box.
    dialogs->answers = {Button::Ok};

    yesButton()->click();
    EXPECT_FALSE(info().isVisible());
    EXPECT_TRUE(download().isVisible());
    EXPECT_TRUE(app->busyState().busy());
    ASSERT_TRUE(waitFor([this] { return !app->busyState().busy(); }));

    EXPECT_EQ(QByteArray::fromStdString(readWholeFile(executable())), program);
    struct stat after {};
    stat(executable().c_str(), &after);
    EXPECT_NE(after.st_ino, before.st_ino); // renamed into place, never rewritten in place
    // The new file keeps the old program's permission bits.
    EXPECT_EQ(after.st_mode & 07777, 0750u);
    EXPECT_EQ(programFolder(), std::vector<std::string>{"ferrowind"});
    EXPECT_EQ(sizeLabel()->text(), "Total Size: 1.50 MB \nDownload : 1.50 MB ");
    EXPECT_EQ(progressBar()->value(), 1572864);
    EXPECT_EQ(server->requested, (QStringList{kDescriptorPath, kProgramPath}));

    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "    Update Finished.      ");
    EXPECT_EQ(dialogs->shown[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(stored("cmpMode"), "6");
    EXPECT_TRUE(main().closeWithoutAsking);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(main().isVisible());

    // The new program ran with this one's arguments, passed as they are.
    ASSERT_TRUE(waitFor([&record] { return fs::exists(record); }));
    QStringList expected{QString::fromStdString(executable())};
    // The program path comes first as $0, then this process's arguments without argv[0].
    expected += QCoreApplication::arguments().mid(1);
    // An argument holding a blank, a semicolon and a dollar sign shows that arguments reach the
    // new program as single, uninterpreted words.
    EXPECT_TRUE(expected.contains("two words; $HOME"));
    // SkipEmptyParts drops the empty piece after the final newline.
    EXPECT_EQ(QString::fromStdString(readWholeFile(record)).split('\n', Qt::SkipEmptyParts),
              expected);
}

TEST_F(UpgradeTest, AnythingButTheAnnouncedFileIsRefused) {
    const QByteArray program = recordingProgram(root / "started");
    QByteArray altered = program;
    // One flipped bit keeps the size but changes the digest.
    altered[100] = static_cast<char>(altered[100] ^ 1); // the script holds a random folder name
    const QString good = server->url(kProgramPath);
    const struct {
        const char* name;
        QByteArray descriptor;
        TestServer::Response response;
        bool told; // a transfer that fails says nothing, as a failed check does
    } cases[] = {
        {"other bytes", descriptor("2", "", good, program), {200, altered}, true},
        {"shorter", descriptor("2", "", good, program), {200, program.left(1000)}, true},
        {"longer", descriptor("2", "", good, program), {200, program + "tail"}, true},
        {"an error page", descriptor("2", "", good, program), {200, "<html>Oops</html>"}, true},
        {"redirected",
         descriptor("2", "", good, program),
         {302, program, TestServer::Pace::Whole, server->url("/other").toLatin1()},
         false},
        {"not found", descriptor("2", "", good, program), {404, program}, false},
        {"no checksum",
         "#version_Begin2#version_End#URL_Begin" + good.toLatin1() + "#URL_End",
         {200, program},
         true},
        {"plain http", descriptor("2", "", "http" + good.mid(5), program), {200, program}, true},
        {"no address", descriptor("2", "", "", program), {200, program}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->requested.clear();
        server->route(kDescriptorPath, {200, c.descriptor});
        server->route(kProgramPath, c.response);
        // /other serves the genuine program, so a followed redirect would show up in the request
        // list.
        server->route("/other", {200, program});
        check();
        ASSERT_TRUE(info().isVisible());
        const size_t boxes = dialogs->shown.size();
        dialogs->answers = {Button::Ok};
        acceptAndWait();
        QCoreApplication::processEvents();
        if (c.told) {
            ASSERT_EQ(dialogs->shown.size(), boxes + 1);
            EXPECT_EQ(dialogs->shown.back().text, kUnverified);
        } else {
            EXPECT_EQ(dialogs->shown.size(), boxes);
            // The unused Ok is dropped so it cannot answer a box in the next case.
            dialogs->answers.clear();
        }
        EXPECT_FALSE(server->requested.contains("/other"));
        expectProgramUntouched();
        EXPECT_FALSE(fs::exists(root / "started"));
        // A failed transfer leaves the Download window open; hiding it lets the next case start
        // from the offer.
        download().hide();
    }
}

TEST_F(UpgradeTest, CancelDuringATransferLeavesNoFile) {
    offer(recordingProgram(root / "started"), TestServer::Pace::Hold);
    yesButton()->click();
    // Half of it has arrived in a temporary file beside the program, which is still whole.
    ASSERT_TRUE(waitFor([this] { return halfArrived(); }));
    // The program and the temporary file that holds the arriving data.
    EXPECT_EQ(programFolder().size(), 2u);
    EXPECT_EQ(readWholeFile(executable()), kOldProgram);

    // The temporary file is gone right after Cancel, before busy clears.
    cancelButton()->click();
    EXPECT_TRUE(download().downloadCancelled());
    EXPECT_FALSE(download().isVisible());
    EXPECT_EQ(programFolder(), std::vector<std::string>{"ferrowind"});
    ASSERT_TRUE(waitFor([this] { return !app->busyState().busy(); }));
    server->release();
    // The rest is released after cancelling, and the event time lets any late data arrive and be
    // ignored.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    expectProgramUntouched();
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(UpgradeTest, AStalledTransferEnds) {
    offer(recordingProgram(root / "started"), TestServer::Pace::Hold);
    // Short, but only for the held transfer: the check before it must not stall out.
    client().setStallTimeout(std::chrono::milliseconds(1000));
    acceptAndWait();
    expectProgramUntouched();
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_TRUE(download().isVisible()); // a failed transfer leaves the window to the user
}

TEST_F(UpgradeTest, ADescriptorOverItsLimitIsRefusedWithAMessage) {
    const QByteArray offer = "#version_Begin2.0.0#version_End";
    const QString refused = "Could not check for updates: the update information from the "
                            "server is larger than 64 KB and was not read.";
    // Just over the limit; and a megabyte of which only the first half comes: the check
    // does not wait for the rest.
    const std::pair<qsizetype, TestServer::Pace> answers[] = {{64 * 1024, TestServer::Pace::Whole},
                                                              {1 << 20, TestServer::Pace::Hold}};
    for (const auto& [size, pace] : answers) {
        server->route(kDescriptorPath, {200, offer + QByteArray(size, ' '), pace});
        dialogs->answers = {Button::Ok};
        const size_t boxes = dialogs->shown.size();
        checkForUpdatesAction()->trigger();
        ASSERT_TRUE(waitFor([&] { return dialogs->shown.size() > boxes; }));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        EXPECT_EQ(dialogs->shown.back().text, refused);
        EXPECT_EQ(dialogs->shown.size(), boxes + 1);
        EXPECT_FALSE(info().isVisible());
        EXPECT_FALSE(client().running());
        server->release();
    }
    // At the limit it is read.
    server->route(kDescriptorPath, {200, offer + QByteArray(64 * 1024 - offer.size(), ' ')});
    check();
    EXPECT_TRUE(info().isVisible());
}

TEST_F(UpgradeTest, AnEndlessSlowAnswerEndsAtTheDeadlineAndLaterRequestsGoOn) {
    client().setStallTimeout(std::chrono::milliseconds(1000));
    // The deadline is longer than the stall timeout, and Drip sends a byte every 20 ms, so only
    // the deadline can end the request.
    client().setDeadlines(std::chrono::milliseconds(1500), std::chrono::milliseconds(1500));
    // The bytes keep coming, so the stall never ends the check.
    server->route(kDescriptorPath, {200, {}, TestServer::Pace::Drip});
    QElapsedTimer took;
    took.start();
    check();
    // At least 1400 ms shows the check ran to the 1500 ms deadline, with some slack.
    EXPECT_GE(took.elapsed(), 1400);
    EXPECT_FALSE(info().isVisible());
    EXPECT_TRUE(dialogs->shown.empty());

    // The download too.
    offer(recordingProgram(root / "started"), TestServer::Pace::Drip);
    acceptAndWait();
    expectProgramUntouched();
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_FALSE(client().running());
    // A later check still runs, so the client is free again after the deadline.
    server->route(kDescriptorPath, {200, "#version_Begin1.5.9#version_End"});
    check();
    EXPECT_TRUE(app->upgradeCheck().isNewestVersion);
}

TEST_F(UpgradeTest, TheShownMessageIsCut) {
    server->route(kDescriptorPath, {200, "#version_Begin2.0.0#version_End#message_Begin" +
                                             QByteArray(5000, 'm') + "#message_End"});
    check();
    // 5000 characters are cut to the first 1024.
    EXPECT_EQ(messageLabel()->text(), QString(1024, 'm'));
}

TEST_F(UpgradeTest, AnUnwritableProgramFolderIsToldAndNothingIsFetched) {
    offer(recordingProgram(root / "started"));
    client().setExecutablePath("/sys/ferrowind"); // nobody may create files there
    dialogs->answers = {Button::Ok};
    acceptAndWait();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(
        "The update cannot be installed: the program's folder cannot be written.\n"));
    // The folder is tested before the program is requested, so nothing was fetched.
    EXPECT_EQ(server->requested, QStringList{kDescriptorPath});
    EXPECT_FALSE(main().closeWithoutAsking);
}

TEST_F(UpgradeTest, FailuresAfterTheTransferAreToldAndTheProgramGoesOn) {
    // The disk fills up while the file is written.
    {
        offer(recordingProgram(root / "started"));
        FileSizeLimit limit(4096);
        dialogs->answers = {Button::Ok};
        acceptAndWait();
    }
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith("The update could not be saved.\n"));
    expectProgramUntouched();

    // The program file went away during the transfer: nothing is put in its place.
    offer(recordingProgram(root / "started"), TestServer::Pace::Hold);
    yesButton()->click();
    // The program file is removed once half the body has arrived.
    ASSERT_TRUE(waitFor([this] { return halfArrived(); }));
    fs::remove(executable());
    dialogs->answers = {Button::Ok};
    server->release();
    ASSERT_TRUE(waitFor([this] { return !app->busyState().busy(); }));
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_TRUE(dialogs->shown[1].text.startsWith("The update could not be installed.\n"));
    // The folder is empty: the temporary file went too and nothing took the program's place.
    EXPECT_TRUE(programFolder().empty());

    // A verified file that is no program is installed but cannot start: no "Update Finished".
    std::ofstream(executable(), std::ios::binary) << kOldProgram;
    // 5000 zero bytes verify against their own digest but cannot be executed.
    offer(QByteArray(5000, '\0'));
    dialogs->answers = {Button::Ok};
    acceptAndWait();
    ASSERT_EQ(dialogs->shown.size(), 3u);
    EXPECT_EQ(dialogs->shown[2].text, "The update was installed, but the new version could not be "
                                      "started. Please start Ferrowind again.");
    EXPECT_FALSE(main().closeWithoutAsking);
}

TEST_F(UpgradeTest, NoDownloadWhileAnotherOperationRuns) {
    offer(recordingProgram(root / "started"));
    {
        // The guard marks the app busy for this block: Yes is disabled, so clicking it does
        // nothing, and calling download() directly fetches nothing either.
        BusyGuard scan(app->busyState());
        EXPECT_FALSE(yesButton()->isEnabled());
        yesButton()->click();
        EXPECT_TRUE(info().isVisible());
        EXPECT_FALSE(download().isVisible());
        download().download();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        EXPECT_EQ(server->requested, QStringList{kDescriptorPath});
    }
    // A running download blocks every other long operation and any further check.
    server->route(kProgramPath, {200, recordingProgram(root / "started"), TestServer::Pace::Hold});
    yesButton()->click();
    EXPECT_TRUE(app->busyState().busy());
    // With the download running, a new check is refused.
    EXPECT_FALSE(app->upgradeCheck().start());
    ASSERT_TRUE(waitFor([this] { return server->requested.size() == 2; }));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(server->requested, (QStringList{kDescriptorPath, kProgramPath}));
    cancelButton()->click();
    ASSERT_TRUE(waitFor([this] { return !app->busyState().busy(); }));
}

TEST_F(UpgradeTest, ADownloadDisablesTheOtherWindowsCommandsWhileItRuns) {
    offer(recordingProgram(root / "started"), TestServer::Pace::Hold);
    // The list of disabled commands before the download is compared with the list after it, so the
    // download restores each command's earlier state.
    const std::string disabledBefore = commandsInState(*app, false);
    yesButton()->click();
    ASSERT_TRUE(waitFor([this] { return halfArrived(); }));
    EXPECT_TRUE(app->busyState().busy());
    // While the download runs no command is enabled.
    EXPECT_EQ(commandsInState(*app, true), "");
    cancelButton()->click();
    ASSERT_TRUE(waitFor([this] { return !app->busyState().busy(); }));
    EXPECT_EQ(commandsInState(*app, false), disabledBefore);
}

TEST_F(UpgradeTest, ExitDuringADownloadBreaksItOffAndNothingIsInstalled) {
    offer(recordingProgram(root / "started"), TestServer::Pace::Hold);
    main().show();
    yesButton()->click();
    ASSERT_TRUE(waitFor([this] { return halfArrived(); }));
    int closed = 0;
    QObject::connect(app->mainWindow(), &MainWindow::closed, [&closed] { ++closed; });
    // Yes answers the exit question. The main window closes once, and after release nothing is
    // installed.
    dialogs->answers = {Button::Yes};
    main().close();
    ASSERT_TRUE(waitFor([&closed] { return closed == 1; }));
    server->release();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    expectProgramUntouched();
    EXPECT_EQ(dialogs->shown.size(), 1u); // the exit question alone
}

} // namespace
