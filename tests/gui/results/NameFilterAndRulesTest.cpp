/*
 * Tests the result window's name filter and the Batch Select check rules against six rows in three
 * groups. The fixture adds rows to the results and takes them as scanned, which makes the filter
 * visible. It then reads the shown names, group numbers, backgrounds and state pictures back from
 * the result view's model. The filter only hides rows: records keep their states while hidden, and
 * the rules change hidden records too. A BusyGuard on the busy state makes the rules do nothing.
 */
#include "gui/main/MainWindow.h"
#include "gui/platform/Artwork.h"
#include "gui/results/ResultWindow.h"
#include "gui/support/AppFixture.h"
#include "gui/support/UserInput.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

// The filter's hint text; it counts as no filter, like "*", blanks or empty text.
const QString kHint = QString::fromLatin1(kFilterHint);

// The state pictures the rows show.
constexpr size_t kEmptyBox = 0;
constexpr size_t kTickedBox = 1;
constexpr size_t kRedCross = 6;

class NameFilterAndRulesTest : public AppFixture {
protected:
    // Groups in list order: A (a1.mp3, a2.txt), C (c1.txt, c2.txt), B (b1.mp3, b2.mp3).
    void startWithRows() {
        start();
        app->mainWindow()->show();
        for (const auto& [name, group] :
             std::vector<std::pair<std::string, int64_t>>{{"a1.mp3", 5},
                                                          {"a2.txt", 5},
                                                          {"c1.txt", 3},
                                                          {"c2.txt", 3},
                                                          {"b1.mp3", 9},
                                                          {"b2.mp3", 9}}) {
            addRow(name, "/music/", group);
        }
        takeRowsAsScanned(ScanCounters{}); // which shows the filter
    }

    ResultWindow& window() { return find<ResultWindow>("resultWindow"); }
    QLineEdit& edit() { return *child<QLineEdit>(window(), "nameFilterEdit"); }
    // The model behind the result table, holding only the rows the filter shows.
    QAbstractItemModel& model() { return *child<QTableView>(window(), "resultView")->model(); }
    // A check rule from the "Batch Select" menu.
    void rule(const char* name) { child<QAction>(find<QWidget>("batchMenus"), name)->trigger(); }
    // Column 0 holds the group number and column 1 the name.
    QString text(int row, int column) { return model().index(row, column).data().toString(); }
    QStringList shownNames() {
        QStringList names;
        for (int row = 0; row < model().rowCount(); ++row) {
            names << text(row, 1);
        }
        return names;
    }
    QImage stateImage(int row) {
        return model().index(row, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
    }
    QImage image(size_t picture) { return ::stateImage(static_cast<int>(picture)).toImage(); }
    // Indexes the full record list, which filtering does not reorder, so rec(i) is the i-th added
    // row.
    DuplicateRow& rec(size_t i) { return *std::next(app->results().rows().begin(), i); }
    QString status() { return child<QLabel>(*app->mainWindow(), "statusLabel")->text(); }

    void clickNameFilter() { mouse(&edit(), QEvent::MouseButtonPress, QPoint(5, 5)); }
    // Types the text over the filter's whole text, key by key.
    void typeFilter(const QString& text) {
        // Ctrl+A selects the whole text, so the typed text replaces it.
        pressKey(&edit(), Qt::Key_A, {}, Qt::ControlModifier);
        if (text.isEmpty()) {
            // Typing nothing would leave the selection, so Backspace removes it to clear the
            // filter.
            pressKey(&edit(), Qt::Key_Backspace);
        }
        typeInto(&edit(), text);
    }
    QColor textColour() {
        // Polishing first, so the palette read back is the one the style set.
        edit().ensurePolished();
        return edit().palette().color(QPalette::Text);
    }
};

const QStringList kAll = {"a1.mp3", "a2.txt", "c1.txt", "c2.txt", "b1.mp3", "b2.mp3"};

TEST_F(NameFilterAndRulesTest, HintAtCreationInGrey) {
    start();
    EXPECT_EQ(edit().text(), kHint);
    EXPECT_EQ(textColour(), QColor(0x80, 0x80, 0x80));
    EXPECT_FALSE(edit().isVisibleTo(&window()));
}

TEST_F(NameFilterAndRulesTest, TextsThatCountAsNoFilterShowEveryRow) {
    startWithRows();
    for (const QString& typed :
         {QString("*"), QString("   "), QString(" \t"), kHint, "  " + kHint + " ", QString()}) {
        // Starts each round from a three-row filter, so a pass proves that the typed text brought
        // all six rows back.
        edit().setText("mp3");
        ASSERT_EQ(model().rowCount(), 3);
        edit().setText(typed);
        EXPECT_EQ(shownNames(), kAll) << typed.toStdString();
        EXPECT_EQ(status(), "6 Objects");
        // The last row's group number stays 3 when every row is shown.
        EXPECT_EQ(text(5, 0), "3");
    }
}

TEST_F(NameFilterAndRulesTest, ShownRowsNumberedAndGroupedAfresh) {
    startWithRows();
    // Case and surrounding blanks are ignored; "mp3" keeps a1 from group A and both rows of B.
    typeFilter(" MP3 ");
    EXPECT_EQ(shownNames(), (QStringList{"a1.mp3", "b1.mp3", "b2.mp3"}));
    EXPECT_EQ(status(), "3 Objects");
    // Groups are renumbered over the shown rows, so B becomes group 2.
    EXPECT_EQ(text(0, 0), "1");
    EXPECT_EQ(text(1, 0), "2");
    EXPECT_EQ(text(2, 0), "2");
    const auto background = [this](int row) {
        return model().index(row, 1).data(Qt::BackgroundRole).value<QColor>();
    };
    // The backgrounds alternate by shown group.
    EXPECT_EQ(background(0), QColor(166, 202, 240));
    EXPECT_EQ(background(1), QColor(192, 220, 192));
    // A hidden record has list row -1; b1.mp3, the fifth record, is shown at row 1.
    EXPECT_EQ(rec(1).listRow, -1);
    EXPECT_EQ(rec(4).listRow, 1);
    // The row under a click is the shown row's record.
    EXPECT_EQ(app->results().duplicateAt(1), &rec(4));

    typeFilter("zzz");
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(status(), "0 Objects");
}

TEST_F(NameFilterAndRulesTest, ClickIntoTheFilter) {
    startWithRows();
    // The end of the scan showed the hint in grey.
    EXPECT_EQ(edit().text(), kHint);
    EXPECT_EQ(textColour(), QColor(0x80, 0x80, 0x80));
    // The first click clears the hint; a later click leaves the user's text alone.
    clickNameFilter();
    EXPECT_TRUE(edit().text().isEmpty());
    // Typed text in the skin's text colour, which black would be lost in on a dark skin.
    EXPECT_EQ(textColour(), QApplication::palette().color(QPalette::Text));
    EXPECT_NE(textColour(), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(model().rowCount(), 6);

    typeFilter("txt");
    clickNameFilter();
    EXPECT_EQ(edit().text(), "txt") << "the user's text stays";
    EXPECT_EQ(model().rowCount(), 3);
}

TEST_F(NameFilterAndRulesTest, StatesSurviveHiding) {
    startWithRows();
    // Ticks every row but the first of each group: a2.txt, c2.txt and b2.mp3.
    rule("checkAllButFirstAction");
    rec(3).state = RowState::Deleted; // c2.txt deleted while shown
    // "1." shows only the first rows, which hides each ticked one.
    typeFilter("1.");
    EXPECT_EQ(shownNames(), (QStringList{"a1.mp3", "c1.txt", "b1.mp3"}));
    typeFilter("");
    EXPECT_EQ(stateImage(1), image(kTickedBox)) << "a2.txt checked while hidden";
    EXPECT_EQ(stateImage(3), image(kRedCross));
    EXPECT_EQ(stateImage(5), image(kTickedBox));
    EXPECT_TRUE(rec(1).checked());
}

TEST_F(NameFilterAndRulesTest, RulesShowAtOnceAndReachHiddenRows) {
    startWithRows();
    // "?1" matches a1.mp3, c1.txt and b1.mp3.
    typeFilter("?1");
    ASSERT_EQ(model().rowCount(), 3);
    EXPECT_EQ(stateImage(0), image(kEmptyBox)); // the model has this row's texts at hand now
    rule("checkAllAction");
    EXPECT_EQ(stateImage(0), image(kTickedBox));
    EXPECT_EQ(rec(1).state, RowState::Checked) << "hidden rows change too";

    rule("uncheckAllAction");
    EXPECT_EQ(stateImage(0), image(kEmptyBox));
    rule("invertChecksAction");
    EXPECT_EQ(stateImage(0), image(kTickedBox));
    rule("checkAllButFirstAction");
    EXPECT_EQ(stateImage(0), image(kEmptyBox));
    EXPECT_EQ(rec(1).state, RowState::Checked);

    // a2.txt, hidden, is older than a1.mp3 in group A.
    rec(0).modified = 10;
    rec(1).modified = 5;
    // The oldest rule ticks a2.txt and leaves a1.mp3 empty; the newest rule then reverses both.
    rule("checkOldestAction");
    EXPECT_EQ(stateImage(0), image(kEmptyBox));
    EXPECT_EQ(rec(1).state, RowState::Checked) << "the hidden oldest row is checked";
    rule("checkNewestAction");
    EXPECT_EQ(stateImage(0), image(kTickedBox));
    EXPECT_EQ(rec(1).state, RowState::Unchecked);
}

TEST_F(NameFilterAndRulesTest, RulesRefusedWhileALongOperationRuns) {
    startWithRows();
    // While the guard lives, the rule changes no record.
    BusyGuard operation(app->busyState());
    rule("checkAllAction");
    for (const DuplicateRow& r : app->results().rows()) {
        EXPECT_EQ(r.state, RowState::Unchecked);
    }
}

TEST_F(NameFilterAndRulesTest, RulesOnAnEmptyList) {
    start();
    app->mainWindow()->show();
    // Rules on an empty list leave it empty.
    rule("checkAllAction");
    rule("checkAllButFirstAction");
    rule("checkOldestAction");
    EXPECT_EQ(model().rowCount(), 0);
}

} // namespace
