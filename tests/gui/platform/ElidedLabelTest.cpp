/*
 * Checks ElidedLabel in a 240 by 40 window. A short text is shown whole with no tooltip. A long
 * path is shortened around an ellipsis so that it fits the label, while text() still returns what
 * was set, the window keeps its size, and the tooltip carries the full text.
 */
#include "gui/platform/ElidedLabel.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Sends a synthetic tooltip help event at point (4, 4) of the widget, as hovering would, so the
// label itself decides whether a tooltip appears.
void askForTooltip(QWidget* widget) {
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), widget->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(widget, &help);
}

TEST(ElidedLabel, ShowsWhatFitsAndTheWholeTextAsItsTooltip) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new ElidedLabel(&window);
    layout->addWidget(label);
    window.resize(240, 40);
    window.show();

    // A text that fits shows whole, with no tooltip.
    label->setText(QStringLiteral("Scan finished , 3 found"));
    EXPECT_EQ(label->shownText(), label->text());
    askForTooltip(label);
    EXPECT_FALSE(QToolTip::isVisible());

    // A long one keeps its start and its end; the tooltip holds it whole, as typed.
    const QString path = "/home/" + QString("folder/").repeated(60) + "<b>name.txt";
    label->setText(path);
    const QString shown = label->shownText();
    EXPECT_TRUE(shown.startsWith("/home/")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("<b>name.txt")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    // The shortened text must fit the label's own contents width, not merely the window's.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
    EXPECT_EQ(label->text(), path);
    // Setting a long text must not make the layout grow the window.
    EXPECT_EQ(window.size(), QSize(240, 40));
    askForTooltip(label);
    EXPECT_TRUE(QToolTip::isVisible());
    // The tooltip is read back as rich text, so the <b> in the name must come out as literal
    // characters, not as bold markup.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), path);
}

} // namespace
