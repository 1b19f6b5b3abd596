#include "gui/platform/Skins.h"
#include "gui/support/Contrast.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

// The skin tests pass when the checks find nothing: these make sure that the checks do find
// what they look for, so that a check that sees nothing cannot pass in silence.
namespace {

const QColor kGrey("#777777");
const QColor kDarkerGrey("#666666");

// One control, in colours of the case's choosing, alone on a dialog.
struct Case {
    const char* what;
    std::function<QWidget*(QWidget* parent, const QColor& text, const QColor& back)> make;
};

QWidget* label(QWidget* parent, const QColor& text, const QColor& back) {
    auto* l = new QLabel(QStringLiteral("Some text"), parent);
    QPalette p = parent->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Window, back);
    parent->setPalette(p);
    return l;
}

QWidget* lineEdit(QWidget* parent, const QColor& text, const QColor& back) {
    auto* e = new QLineEdit(QStringLiteral("typed"), parent);
    QPalette p = e->palette();
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Base, back);
    e->setPalette(p);
    return e;
}

QWidget* button(QWidget* parent, const QColor& text, const QColor& back) {
    auto* b = new QPushButton(QStringLiteral("Press"), parent);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Button, back);
    b->setPalette(p);
    return b;
}

QWidget* coloredItem(QWidget* parent, const QColor& text, const QColor& back) {
    auto* view = new QTableView(parent);
    auto* model = new QStandardItemModel(1, 1, view);
    auto* item = new QStandardItem(QStringLiteral("row"));
    item->setForeground(text);
    item->setBackground(back);
    model->setItem(0, 0, item);
    view->setModel(model);
    return view;
}

const Case kCases[] = {{"label", label},
                       {"line edit", lineEdit},
                       {"push button", button},
                       {"item coloured by its model", coloredItem}};

std::vector<ColourFinding> findingsFor(const Case& c, const QColor& text, const QColor& back) {
    QDialog dialog;
    // The platform's own highlight is not what the case is about.
    QPalette p = dialog.palette();
    p.setColor(QPalette::Highlight, QColor("#000080"));
    p.setColor(QPalette::HighlightedText, Qt::white);
    dialog.setPalette(p);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(c.make(&dialog, text, back));
    dialog.show();
    return lowContrastTexts(&dialog);
}

TEST(ContrastCheck, FindsAnIllegibleTextAndPassesALegibleOne) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<ColourFinding> illegible = findingsFor(c, kGrey, kDarkerGrey);
        ASSERT_FALSE(illegible.empty());
        EXPECT_TRUE(std::any_of(illegible.begin(), illegible.end(), [](const ColourFinding& f) {
            return f.text == kGrey && f.background == kDarkerGrey && f.ratio < 1.5;
        })) << describe(illegible).toStdString();

        const std::vector<ColourFinding> legible = findingsFor(c, Qt::black, Qt::white);
        EXPECT_TRUE(legible.empty()) << describe(legible).toStdString();
    }
}

TEST(ContrastCheck, FindsAControlThatLooksTheSameDisabled) {
    for (const bool distinct : {false, true}) {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* b = new QPushButton(QStringLiteral("Press"), &dialog);
        layout->addWidget(b);
        QPalette p = b->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            p.setColor(group, QPalette::ButtonText, Qt::black);
            p.setColor(group, QPalette::Button, Qt::white);
        }
        if (distinct) {
            p.setColor(QPalette::Disabled, QPalette::ButtonText, kGrey);
        }
        b->setPalette(p);
        dialog.show();
        EXPECT_EQ(sameLookWhenDisabled(&dialog).empty(), distinct) << distinct;
    }
}

// An empty check box and radio button in the program's style, with the platform's palette or
// with one grey throughout, which leaves no outline to see.
TEST(ContrastCheck, SeesWhetherAnEmptyControlShows) {
    applySkin(-1);
    for (const bool grey : {false, true}) {
        QWidget window;
        if (grey) {
            QPalette p;
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                p.setColor(static_cast<QPalette::ColorRole>(role), kGrey);
            }
            window.setPalette(p);
        }
        for (const QAbstractButton* control : showEmptyControls(window)) {
            SCOPED_TRACE(control->metaObject()->className());
            EXPECT_EQ(strongestContrast(control) >= 3.0, !grey) << grey;
        }
    }
}

// What lies outside the window's picture is not seen, however the control is drawn.
TEST(ContrastCheck, SeesNothingOutsideTheWindow) {
    applySkin(-1);
    QWidget window;
    auto* check = new QCheckBox(&window);
    window.resize(60, 60);
    check->setGeometry(70, 0, 30, 30);
    window.show();
    EXPECT_EQ(strongestContrast(check), 1.0);
    check->move(45, 0); // partly inside: its visible part is seen
    EXPECT_GE(strongestContrast(check), 3.0);
}

TEST(ContrastRatio, FollowsTheWcagFormula) {
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::white, Qt::white), 1.0);
    EXPECT_NEAR(contrastRatio(QColor("#777777"), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(contrastRatio(QColor("#e8e8ea"), Qt::white), 1.23, 0.01);
}

} // namespace
