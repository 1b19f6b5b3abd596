/*
 * Drives FileActionRunner through RecordingHost, a host that touches no file and ends each path as
 * the test sets up, then reads back the day's action log the runner writes. runOne acts on one
 * request, calls its show callback only on success and appends a log entry; runBatch opens the log
 * first, then for each prepared item asks, acts, calls done and writes a numbered line. Failures
 * of a single row are told to the host, failures inside a batch are only logged, and a stopped
 * result is neither told, shown nor logged.
 */
#include "core/results/FileActionRunner.h"

#include "core/platform/PathText.h"
#include "core/results/ActionLogFolder.h"
#include "support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace {

namespace fs = std::filesystem;
using Kind = FileActionNotice::Kind;

// The fixed clock names the log file 25-06-15.txt.
const LocalDateTime kDay{2025, 6, 15, 9, 30, 4};

// Records what the runner tells and lets a test switch the log. Its act step touches nothing:
// each path ends as the test says, done by default under the name asked for.
class RecordingHost : public FileActionHost {
public:
    // When false the runner neither opens nor writes the log.
    bool logging = true;
    std::vector<FileActionNotice> told;
    // Keyed by listed path; a path not in the map gets a default FileOpResult, which the tests
    // treat as done.
    std::map<std::string, FileOpResult> results;
    std::map<std::string, std::string> names; // a move's name when it is not the one asked for
    std::vector<FileActionRequest> acted;
    bool stopAsked = false;

    bool logsActions() const override { return logging; }
    LocalDateTime now() const override { return kDay; }
    std::string timeText(const LocalDateTime&) const override { return "09:30:04"; }
    void tell(const FileActionNotice& notice) override { told.push_back(notice); }
    // Each request is recorded before its result is looked up, so a test can count files acted on
    // even when the result is a failure or a stop.
    MoveResult act(const FileActionRequest& r) override {
        acted.push_back(r);
        const std::string path = listedPath(r.file);
        const auto result = results.find(path);
        const auto name = names.find(path);
        return MoveResult{result == results.end() ? FileOpResult{} : result->second,
                          name == names.end() ? r.target.name : name->second,
                          {}};
    }
    bool stopped() const override { return stopAsked; }
};

// The runner tells a Changed outcome as LeftAlone and a Failed one as Failed, each with its
// reason.
const FileOpResult kGone{FileOpResult::Outcome::Changed, "it no longer exists"};
const FileOpResult kRefused{FileOpResult::Outcome::Failed, "Permission denied"};

// The request for the file at `path` (listed by its folder), moved or renamed to `target`.
FileActionRequest request(FileAction action, const std::string& path,
                          const std::string& target = {}) {
    // Only a move keeps the target's folder; a rename takes just the target's name. The file gets
    // identity {1, 2} and the fixed values 3 and 1234.
    const std::string folder = action == FileAction::Move ? std::string(folderPart(target)) : "";
    return {action,
            {std::string(folderPart(path)), std::string(namePart(path)), {1, 2}, 3, 1234},
            {folder, "", std::string(namePart(target))}};
}

class FileActionRunnerTest : public ::testing::Test {
protected:
    // actionLogFolder lies under XDG_DATA_HOME, which dataHome already points at the temp folder,
    // since members are built before SetUp runs.
    void SetUp() override { fs::create_directory(actionLogFolder()); }

    std::string log() const {
        // "(none)" marks a log never created, so a test can tell it from an empty one.
        const std::string path = actionLogFolder() + "/25-06-15.txt";
        return fs::exists(path) ? readWholeFile(path) : std::string("(none)");
    }

    // A batch of one action over `paths`, the i-th at list place 10 * i, each renamed or moved
    // to its path + ".new".
    FileBatch batch(FileAction action, const std::vector<std::string>& paths,
                    std::vector<size_t>& done, BatchNumbering numbering = BatchNumbering::Running) {
        FileBatch b;
        b.action = action;
        b.numbering = numbering;
        b.count = paths.size();
        // paths is copied into the lambda, so prepare does not depend on the caller's vector; done
        // is held by reference and must outlive the run.
        b.prepare = [paths, action](size_t i) -> std::optional<BatchFile> {
            return BatchFile{request(action, paths[i], paths[i] + ".new"), int64_t(10 * i)};
        };
        b.done = [&done](size_t i, const FileActionRequest&, const MoveResult&) {
            done.push_back(i);
        };
        return b;
    }

    // folder is declared before dataHome, so the variable is set to a folder that already exists.
    const TempFolder folder{"ferrowind-runner"};
    const ScopedEnv dataHome{"XDG_DATA_HOME", folder.path()};
    RecordingHost host;
    FileActionRunner runner{host};
};

// Each entry is a header with the time and a detail line; entries pile up in the one day file in
// call order.
TEST_F(FileActionRunnerTest, ADoneRowIsShownThenLoggedWithItsEntry) {
    const struct {
        FileActionRequest request;
        std::string entry;
    } cases[] = {
        {request(FileAction::Delete, "/d/a"),
         "Sorrelwick Action:Delete File :  /d/a(09:30:04)\r\n1 Delete File: /d/a\r\n"},
        {request(FileAction::Trash, "/d/b"),
         "Sorrelwick Action: Move to Recycle Bin :  /d/b(09:30:04)\r\n"
         " Move to Recycle Bin: /d/b\r\n"},
        {request(FileAction::Move, "/d/c", "/k/c"),
         "Sorrelwick Action:Change file directory  Source Directory: /d/c  Object Directory: "
         "/k/c(09:30:04)\r\n1 Change file directory:   Source Directory:  /d/c Object "
         "Directory:  /k/c\r\n"},
        {request(FileAction::Rename, "/d/e", "/d/f"),
         "Sorrelwick Action:Rename File /d/eNew Name: f(09:30:04)\r\n1 Rename File: /d/e   "
         "New Name: f\r\n"},
    };
    std::string expected;
    for (const auto& c : cases) {
        const size_t before = host.acted.size();
        int shown = 0;
        // The show callback runs only after the host has acted on the file.
        EXPECT_TRUE(runner.runOne(c.request, [&](const MoveResult&) {
            ++shown;
            EXPECT_EQ(host.acted.size(), before + 1); // acted on first
        }));
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(host.acted.back().target.name, c.request.target.name);
        expected += c.entry;
        EXPECT_EQ(log(), expected);
    }
    // Success tells the host nothing.
    EXPECT_TRUE(host.told.empty());

    // With logging off the action still succeeds, and the log keeps its earlier text.
    host.logging = false;
    EXPECT_TRUE(runner.runOne(request(FileAction::Delete, "/d/g"), [](const MoveResult&) {}));
    EXPECT_EQ(log(), expected);
}

// A batch move numbers a taken name: the row and the log name the file where it went.
TEST_F(FileActionRunnerTest, AMoveIsShownAndLoggedUnderTheNameItGot) {
    // The host answers "1a" for /d/a instead of the name asked for.
    host.names = {{"/d/a", "1a"}};
    std::string shownName;
    EXPECT_TRUE(runner.runOne(request(FileAction::Move, "/d/a", "/k/a"),
                              [&](const MoveResult& result) { shownName = result.name; }));
    EXPECT_EQ(shownName, "1a");
    std::vector<size_t> done;
    FileBatch b = batch(FileAction::Move, {"/d/a"}, done);
    std::vector<std::string> names;
    b.done = [&names](size_t, const FileActionRequest&, const MoveResult& result) {
        names.push_back(result.name);
    };
    // In the batch the target is /d/a.new, so its folder is /d/ and the log names /d/1a: the
    // folder asked for joined with the name the host returned.
    runner.runBatch(b);
    EXPECT_EQ(names, std::vector<std::string>{"1a"});
    EXPECT_EQ(log(), "Sorrelwick Action:Change file directory  Source Directory: /d/a  Object "
                     "Directory: /k/1a(09:30:04)\r\n1 Change file directory:   Source Directory:  "
                     "/d/a Object Directory:  /k/1a\r\n"
                     "Sorrelwick Action:Batch change files directory (09:30:04)\r\n"
                     "1 Source directory: /d/a       Object directory:  /d/1a\r\n");
}

TEST_F(FileActionRunnerTest, ARowThatFailsIsToldAndNeitherShownNorLogged) {
    // One path ends changed on disk, the other refused.
    host.results = {{"/d/gone", kGone}, {"/d/locked", kRefused}};
    const std::pair<std::string, Kind> cases[] = {{"/d/gone", Kind::LeftAlone},
                                                  {"/d/locked", Kind::Failed}};
    for (const auto& [path, kind] : cases) {
        host.told.clear();
        bool shown = false;
        // runOne returns false and skips the show callback; the single notice carries the request
        // and the host's reason.
        EXPECT_FALSE(runner.runOne(request(FileAction::Trash, path),
                                   [&](const MoveResult&) { shown = true; }));
        EXPECT_FALSE(shown);
        ASSERT_EQ(host.told.size(), 1u);
        EXPECT_EQ(host.told[0].kind, kind);
        EXPECT_EQ(listedPath(host.told[0].request.file), path);
        EXPECT_EQ(host.told[0].request.action, FileAction::Trash);
        EXPECT_EQ(host.told[0].reason, host.results[path].reason);
    }
    EXPECT_EQ(log(), "(none)");
}

TEST_F(FileActionRunnerTest, AStoppedRowIsNeitherToldShownNorLogged) {
    // FileOpResult::stopped() is what the host returns for an action cut short by a stop.
    host.results = {{"/d/a", FileOpResult::stopped()}};
    for (const FileAction action : {FileAction::Delete, FileAction::Trash, FileAction::Move}) {
        bool shown = false;
        EXPECT_FALSE(runner.runOne(request(action, "/d/a", "/k/a"),
                                   [&](const MoveResult&) { shown = true; }));
        EXPECT_FALSE(shown);
    }
    EXPECT_TRUE(host.told.empty());
    EXPECT_EQ(log(), "(none)");
}

// A stop ends the walk as No to All does: what was done before is shown and logged, the file
// stopped is not (not even a move to the trash, whose failures are), and nothing after it is
// asked about or acted on. A stop heard once a file was done ends the walk after that file.
TEST_F(FileActionRunnerTest, AStopEndsABatchWithWhatWasDone) {
    // Each file is answered Yes; in both cases /d/3 is never asked about or acted on.
    const std::vector<std::string> paths = {"/d/0", "/d/1", "/d/2", "/d/3"};
    const struct {
        const char* when;
        std::map<std::string, FileOpResult> results;
        std::optional<size_t> stopOnceDone;
        std::vector<size_t> done;
    } cases[] = {
        {"while the third file is acted on", {{"/d/2", FileOpResult::stopped()}}, {}, {0, 1}},
        {"once the third file is done", {}, 2, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        // The log is removed so each case checks only its own header and lines.
        fs::remove(actionLogFolder() + "/25-06-15.txt");
        host.stopAsked = false;
        host.acted.clear();
        host.results = c.results;
        std::vector<size_t> done;
        FileBatch b = batch(FileAction::Trash, paths, done);
        size_t asked = 0;
        b.ask = [&](size_t) {
            ++asked;
            return BatchAnswer::Yes;
        };
        b.done = [&](size_t i, const FileActionRequest&, const MoveResult&) {
            done.push_back(i);
            // An empty stopOnceDone equals no index, so only the second case raises the stop,
            // right after file 2 is done.
            host.stopAsked = c.stopOnceDone == i;
        };
        runner.runBatch(b);
        EXPECT_EQ(done, c.done);
        // In the first case /d/2 is asked and acted on, but its stop keeps it out of done and the
        // log; in the second the stop heard after /d/2 keeps /d/3 from being asked.
        EXPECT_EQ(asked, 3u);
        EXPECT_EQ(host.acted.size(), 3u);
        std::string details;
        for (const size_t i : c.done) {
            details +=
                std::to_string(i + 1) + " Move to Recycle Bin: /d/" + std::to_string(i) + "\r\n";
        }
        // Only files that reached done get a detail line, numbered from 1.
        EXPECT_EQ(log(),
                  "Sorrelwick Action:Batch Move files to Recycle Bin (25-06-15)\r\n" + details);
        EXPECT_TRUE(host.told.empty());
    }
}

TEST_F(FileActionRunnerTest, ARowDoneWhoseLogCannotBeWrittenStandsAndIsToldOnce) {
    // Replacing the log folder with a plain file makes the day log impossible to open.
    fs::remove(actionLogFolder());
    std::ofstream(actionLogFolder()) << "not a folder";
    bool shown = false;
    // The delete still counts and is shown; the log failure is told once as NotLogged with the
    // file path and the system's message.
    EXPECT_TRUE(runner.runOne(request(FileAction::Delete, "/d/a"),
                              [&](const MoveResult&) { shown = true; }));
    EXPECT_TRUE(shown);
    ASSERT_EQ(host.told.size(), 1u);
    EXPECT_EQ(host.told[0].kind, Kind::NotLogged);
    EXPECT_EQ(host.told[0].reason, actionLogFolder() + "/25-06-15.txt: Not a directory");
}

TEST_F(FileActionRunnerTest, BatchAnswersSkipStopAndStopAsking) {
    const std::vector<std::string> paths = {"/d/0", "/d/1", "/d/2", "/d/3", "/d/4"};
    const struct {
        std::vector<BatchAnswer> answers;
        std::vector<size_t> acted;
        size_t asked;
    } cases[] = {
        {{BatchAnswer::Yes, BatchAnswer::Skip, BatchAnswer::Yes, BatchAnswer::Skip,
          BatchAnswer::Yes},
         {0, 2, 4},
         5},
        {{BatchAnswer::Skip, BatchAnswer::YesToAll}, {1, 2, 3, 4}, 2},
        {{BatchAnswer::Yes, BatchAnswer::NoToAll}, {0}, 2},
        {{BatchAnswer::NoToAll}, {}, 1},
    };
    // Skip passes over one file, YesToAll acts on the rest without asking again, and NoToAll ends
    // the batch before that file.
    for (const auto& c : cases) {
        std::vector<size_t> done;
        FileBatch b = batch(FileAction::Delete, paths, done);
        size_t asked = 0;
        b.ask = [&](size_t i) {
            // ask gets the item index in order, so the number of questions so far equals the next
            // index.
            EXPECT_EQ(i, asked);
            return c.answers[asked++];
        };
        runner.runBatch(b);
        EXPECT_EQ(done, c.acted);
        EXPECT_EQ(asked, c.asked);
    }
    // Unasked, every item is acted on.
    std::vector<size_t> done;
    // A batch with no ask function acts on every item.
    runner.runBatch(batch(FileAction::Delete, paths, done));
    EXPECT_EQ(done.size(), paths.size());
}

TEST_F(FileActionRunnerTest, BatchLogsNumberTheLinesAsTheListDoes) {
    // /d/b is refused in every batch.
    const std::vector<std::string> paths = {"/d/a", "/d/b", "/d/c"};
    host.results = {{"/d/b", kRefused}};
    std::vector<size_t> done;
    // Running numbering counts lines written from 1, while ListPlace writes each item's list
    // place, here 10 times its index. A refused trash still gets a numbered failure line; a
    // refused delete gets no line and takes no number, so /d/c becomes 2.
    runner.runBatch(batch(FileAction::Trash, paths, done));
    runner.runBatch(batch(FileAction::Trash, paths, done, BatchNumbering::ListPlace));
    runner.runBatch(batch(FileAction::Delete, paths, done));
    runner.runBatch(batch(FileAction::Delete, paths, done, BatchNumbering::ListPlace));
    // These one-item batches name the target built from the source plus ".new".
    runner.runBatch(batch(FileAction::Move, {"/d/a"}, done, BatchNumbering::ListPlace));
    runner.runBatch(batch(FileAction::Rename, {"/d/a"}, done));
    EXPECT_EQ(log(), "Sorrelwick Action:Batch Move files to Recycle Bin (25-06-15)\r\n"
                     "1 Move to Recycle Bin: /d/a\r\n"
                     "2 Faile to move to Recycle Bin: /d/b\r\n"
                     "3 Move to Recycle Bin: /d/c\r\n"
                     "Sorrelwick Action:Batch Move files to Recycle Bin (25-06-15)\r\n"
                     "0 Move to Recycle Bin: /d/a\r\n"
                     "10 Faile to move to Recycle Bin: /d/b\r\n"
                     "20 Move to Recycle Bin: /d/c\r\n"
                     "Sorrelwick Action:Batch Delete (25-06-15)\r\n"
                     "1 Delete: /d/a\r\n"
                     "2 Delete: /d/c\r\n"
                     "Sorrelwick Action:Batch Delete (25-06-15)\r\n"
                     "0Delete: /d/a\r\n"
                     "20Delete: /d/c\r\n"
                     "Sorrelwick Action:Batch change files directory (09:30:04)\r\n"
                     "0 Source directory: /d/a       Object directory:  /d/a.new\r\n"
                     "Sorrelwick Action:Batch Rename File (25-06-15)\r\n"
                     "1  Old Name: /d/a  New Name: /d/a.new\r\n");
    // Only the files acted on show it; a failure is told to nobody.
    EXPECT_EQ(done, (std::vector<size_t>{0, 2, 0, 2, 0, 2, 0, 2, 0, 0}));
    // Failures inside a batch reach the log but are never told to the host.
    EXPECT_TRUE(host.told.empty());
}

TEST_F(FileActionRunnerTest, AnItemWithoutAFileIsSkippedWithoutALine) {
    std::vector<size_t> done;
    // The first item's prepare gives no request, as for a file that cannot be reached.
    FileBatch b = batch(FileAction::Trash, {"/net/a", "/d/b"}, done);
    const auto prepare = b.prepare;
    // The wrapper keeps the original prepare for every other index.
    b.prepare = [prepare](size_t i) { return i == 0 ? std::nullopt : prepare(i); };
    runner.runBatch(b);
    ASSERT_EQ(host.acted.size(), 1u);
    EXPECT_EQ(listedPath(host.acted[0].file), "/d/b");
    EXPECT_EQ(log(), "Sorrelwick Action:Batch Move files to Recycle Bin (25-06-15)\r\n"
                     "1 Move to Recycle Bin: /d/b\r\n");
}

TEST_F(FileActionRunnerTest, ABatchWhoseLogCannotBeOpenedTouchesNothing) {
    fs::remove(actionLogFolder());
    std::ofstream(actionLogFolder()) << "not a folder";
    std::vector<size_t> done;
    FileBatch b = batch(FileAction::Delete, {"/d/a"}, done);
    b.ask = [](size_t) {
        ADD_FAILURE() << "asked";
        return BatchAnswer::Yes;
    };
    // The log is opened before anything else, so its failure ends the batch before any question or
    // action and is told once as NotStarted.
    runner.runBatch(b);
    EXPECT_TRUE(host.acted.empty());
    ASSERT_EQ(host.told.size(), 1u);
    EXPECT_EQ(host.told[0].kind, Kind::NotStarted);

    // Without the log nothing stops it.
    host.told.clear();
    host.logging = false;
    // An empty ask means no questions, so the one item is acted on.
    b.ask = {};
    runner.runBatch(b);
    EXPECT_EQ(done, std::vector<size_t>{0});
    EXPECT_TRUE(host.told.empty());
}

} // namespace
