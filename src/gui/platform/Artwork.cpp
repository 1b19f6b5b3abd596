/*
 * Paints every picture the program uses with QPainter, on square design grids measured in units
 * rather than pixels. render scales a grid to the wanted pixel size and ratio. The drawing helpers
 * are combined into the state images, toolbar icons, program picture and icon, stop glyph and
 * search animation frames. Each call draws its picture afresh, except that stateImage builds its
 * table of drawing functions once. Toolbar and stop icons carry both 1x and 2x pixmaps.
 */
#include "gui/platform/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

using Draw = std::function<void(QPainter&)>;

// Draws on a square design grid of `grid` units, scaled to `size` pixels at `ratio`.
QPixmap render(int size, double grid, qreal ratio, const Draw& draw) {
    // Example: size 16 at ratio 2 makes a 32 by 32 pixmap scaled by 32/16 = 2, so a 16-unit grid
    // fills it. The ratio set below then lets it lay out as 16 logical pixels.
    QPixmap pixmap(qRound(size * ratio), qRound(size * ratio));
    pixmap.fill(Qt::transparent);
    {
        // The painter lives in its own block, so it finishes painting before the pixmap's ratio is
        // set and the pixmap is returned.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size * ratio / grid, size * ratio / grid);
        draw(p);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QIcon iconOf(int size, double grid, const Draw& draw) {
    QIcon icon;
    // The icon holds a 1x and a 2x pixmap of the same drawing.
    icon.addPixmap(render(size, grid, 1.0, draw));
    icon.addPixmap(render(size, grid, 2.0, draw));
    return icon;
}

// Rounded joins and caps for every stroke the helpers draw.
QPen outline(const QColor& color, double width = 1.0) {
    QPen pen(color, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// The colour runs from top at the rect's top edge to bottom at its bottom edge, whatever shape is
// filled with it.
QLinearGradient vertical(const QRectF& r, const QColor& top, const QColor& bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// A sheet of paper with a folded top-right corner and a few text lines.
void page(QPainter& p, const QRectF& r, const QColor& tint, double fold, int lines) {
    // The outline cuts the top-right corner off at fold units, and the corner triangle is then
    // drawn over that cut.
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    // Pen widths follow the sheet's width: a 16-unit sheet gets an outline of 16/14, about 1.14
    // units.
    p.setPen(outline(QColor(96, 108, 124), r.width() / 14));
    p.setBrush(vertical(r, Qt::white, tint));
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(214, 222, 232));
    p.drawPath(corner);
    p.setPen(outline(QColor(150, 164, 182), r.width() / 16));
    // The lines share the height below the fold, less a quarter of the width. For a 16 by 21 sheet
    // with fold 5 and 4 lines, step = (21 - 5 - 4) / 5 = 2.4, so the lines sit 7.4, 9.8, 12.2 and
    // 14.6 below the top. The last line ends at 55% of the width.
    const double step = (r.height() - fold - r.width() * 0.25) / (lines + 1);
    for (int i = 1; i <= lines; ++i) {
        const double y = r.top() + fold + step * i;
        const double end = i == lines ? r.left() + r.width() * 0.55 : r.right() - r.width() * 0.2;
        p.drawLine(QPointF(r.left() + r.width() * 0.2, y), QPointF(end, y));
    }
}

void magnifier(QPainter& p, const QPointF& centre, double radius) {
    // pi/4 points the handle down and to the right, because the y axis grows downward. The handle
    // runs from the rim out to 2.3 radii.
    const double angle = std::numbers::pi / 4;
    const QPointF handleStart = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
    const QPointF handleEnd = centre + QPointF(std::cos(angle), std::sin(angle)) * radius * 2.3;
    // The handle is stroked twice, wide and dark and then narrow and light, to give it an edge.
    // The lens is drawn last, so it covers the handle's start.
    p.setPen(outline(QColor(70, 48, 28), radius * 0.55));
    p.drawLine(handleStart, handleEnd);
    p.setPen(outline(QColor(150, 100, 50), radius * 0.3));
    p.drawLine(handleStart, handleEnd);
    // The gradient's centre sits up and to the left of the lens centre.
    QRadialGradient glass(centre - QPointF(radius, radius) * 0.35, radius * 1.4);
    glass.setColorAt(0, QColor(255, 255, 255, 235));
    glass.setColorAt(1, QColor(140, 190, 240, 200));
    p.setPen(outline(QColor(34, 66, 120), radius * 0.3));
    p.setBrush(glass);
    p.drawEllipse(centre, radius, radius);
}

void checkBox(QPainter& p, bool ticked) {
    const QRectF box(1.5, 1.5, 13, 13);
    p.setPen(outline(QColor(88, 104, 128)));
    p.setBrush(vertical(box, QColor(248, 250, 252), QColor(220, 228, 238)));
    p.drawRoundedRect(box, 2, 2);
    if (ticked) {
        p.setPen(outline(QColor(24, 128, 56), 2.2));
        p.setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(4.2, 8.2);
        tick.lineTo(6.8, 11);
        tick.lineTo(12, 4.6);
        p.drawPath(tick);
    }
}

void recycleBin(QPainter& p) {
    const QRectF body(3.5, 4.5, 9, 10);
    QPainterPath bin;
    bin.moveTo(body.topLeft());
    bin.lineTo(body.topRight());
    bin.lineTo(body.right() - 1, body.bottom());
    bin.lineTo(body.left() + 1, body.bottom());
    bin.closeSubpath();
    p.setPen(outline(QColor(36, 96, 52)));
    p.setBrush(vertical(body, QColor(120, 196, 128), QColor(52, 140, 70)));
    p.drawPath(bin);
    p.setPen(outline(QColor(220, 244, 222), 0.9));
    for (double x : {6.0, 8.0, 10.0}) {
        p.drawLine(QPointF(x, 6.5), QPointF(x, 13));
    }
    p.setPen(outline(QColor(36, 96, 52)));
    p.setBrush(QColor(96, 176, 108));
    p.drawRoundedRect(QRectF(2, 2.5, 12, 2), 0.8, 0.8);
    p.drawLine(QPointF(6.5, 2.5), QPointF(7, 1));
    p.drawLine(QPointF(7, 1), QPointF(9, 1));
    p.drawLine(QPointF(9, 1), QPointF(9.5, 2.5));
}

void pencil(QPainter& p, const QPointF& tip, double length, double width) {
    // save and restore keep the translation and rotation from reaching later drawing.
    p.save();
    p.translate(tip);
    // Rotating by -45 degrees lays the pencil from its tip up and to the right. The point spans
    // 1.2 widths and the pink end the last 0.9.
    p.rotate(-45);
    const QRectF body(width * 1.2, -width / 2, length - width * 1.2, width);
    p.setPen(outline(QColor(120, 80, 10), 0.8));
    p.setBrush(vertical(body, QColor(255, 214, 80), QColor(232, 160, 20)));
    p.drawRect(body);
    p.setBrush(QColor(236, 120, 120));
    p.drawRect(QRectF(length - width * 0.9, -width / 2, width * 0.9, width));
    QPainterPath point;
    point.moveTo(0, 0);
    point.lineTo(width * 1.2, -width / 2);
    point.lineTo(width * 1.2, width / 2);
    point.closeSubpath();
    p.setBrush(QColor(240, 214, 170));
    p.drawPath(point);
    p.restore();
}

// The back and tab shared by both folders. The tab rises 1.6 units above the back's top edge
// between 38 and 48 percent of the width.
void folderBack(QPainter& p, const QRectF& r) {
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top() + 1);
    back.lineTo(r.left() + r.width() * 0.38, r.top() + 1);
    back.lineTo(r.left() + r.width() * 0.48, r.top() + 2.6);
    back.lineTo(r.right(), r.top() + 2.6);
    back.lineTo(r.right(), r.bottom());
    back.closeSubpath();
    p.setPen(outline(QColor(150, 104, 16)));
    p.setBrush(vertical(r, QColor(246, 204, 96), QColor(222, 168, 48)));
    p.drawPath(back);
}

void closedFolder(QPainter& p) {
    const QRectF r(1.5, 2.5, 13, 11);
    folderBack(p, r);
    const QRectF front(1.5, 5.5, 13, 8);
    p.setBrush(vertical(front, QColor(255, 226, 130), QColor(238, 186, 64)));
    p.drawRoundedRect(front, 0.8, 0.8);
}

void openFolderWithArrow(QPainter& p) {
    const QRectF r(1, 4.5, 12, 10);
    folderBack(p, r);
    QPainterPath front;
    front.moveTo(1, 14.5);
    front.lineTo(3.5, 8);
    front.lineTo(15, 8);
    front.lineTo(12.8, 14.5);
    front.closeSubpath();
    p.setBrush(vertical(QRectF(1, 8, 14, 6.5), QColor(255, 230, 140), QColor(240, 190, 70)));
    p.drawPath(front);
    QPainterPath arrow;
    arrow.moveTo(5.5, 7);
    arrow.cubicTo(5.5, 2.5, 9, 1.2, 12, 2.2);
    p.setPen(outline(QColor(28, 84, 170), 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    QPainterPath head;
    head.moveTo(14.8, 3.2);
    head.lineTo(11, 0.4);
    head.lineTo(11.2, 4.6);
    head.closeSubpath();
    p.setPen(outline(QColor(28, 84, 170), 0.8));
    p.setBrush(QColor(28, 84, 170));
    p.drawPath(head);
}

void redCross(QPainter& p) {
    p.setPen(outline(QColor(140, 0, 0), 4.2));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    p.setPen(outline(QColor(232, 40, 40), 2.6));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void findDuplicates(QPainter& p) {
    page(p, QRectF(3, 2, 16, 21), QColor(206, 226, 246), 5, 4);
    page(p, QRectF(10, 7, 16, 21), QColor(212, 238, 214), 5, 4);
    magnifier(p, QPointF(19, 19), 5.5);
}

void gear(QPainter& p) {
    const QPointF c(16, 16);
    QPainterPath wheel;
    const int teeth = 9;
    // Four points per tooth, two on the 14.5 rim and two on the 11 root, make 36 points in all.
    // The -pi/2 shift makes them start at the top.
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = 2 * std::numbers::pi * i / (teeth * 4) - std::numbers::pi / 2;
        const double r = (i % 4 == 0 || i % 4 == 1) ? 14.5 : 11;
        const QPointF point = c + QPointF(std::cos(a), std::sin(a)) * r;
        if (i == 0) {
            wheel.moveTo(point);
        } else {
            wheel.lineTo(point);
        }
    }
    wheel.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 4.5, 4.5);
    QRadialGradient metal(c - QPointF(5, 6), 20);
    metal.setColorAt(0, QColor(222, 230, 240));
    metal.setColorAt(1, QColor(104, 120, 144));
    p.setPen(outline(QColor(58, 70, 90), 1.2));
    p.setBrush(metal);
    // Subtracting the hole leaves the centre transparent instead of painted over.
    p.drawPath(wheel.subtracted(hole));
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(QColor(80, 94, 116), 1));
    p.drawEllipse(c, 8, 8);
}

void pieChart(QPainter& p) {
    const QRectF pie(2, 4, 26, 26);
    p.setPen(outline(QColor(60, 60, 60, 160), 1));
    p.setBrush(QColor(70, 130, 210));
    // Qt pie angles are in sixteenths of a degree, counter-clockwise from three o'clock. Blue
    // spans 90 to 290 degrees and orange 290 to 380. The green slice from 20 to 90 is moved out by
    // (3, -2.5).
    p.drawPie(pie, 90 * 16, 200 * 16);
    p.setBrush(QColor(250, 170, 40));
    p.drawPie(pie, 290 * 16, 90 * 16);
    p.setBrush(QColor(90, 180, 90));
    p.drawPie(pie.translated(3, -2.5), 20 * 16, 70 * 16);
}

void logBook(QPainter& p) {
    const QRectF cover(5, 3, 21, 27);
    p.setPen(outline(QColor(60, 44, 110), 1.2));
    p.setBrush(vertical(cover, QColor(136, 112, 210), QColor(84, 60, 160)));
    p.drawRoundedRect(cover, 2, 2);
    const QRectF leaf(8.5, 5, 16, 23);
    p.setPen(outline(QColor(150, 150, 170), 0.8));
    p.setBrush(QColor(252, 252, 246));
    p.drawRect(leaf);
    p.setPen(outline(QColor(120, 160, 210), 1));
    for (double y = 10; y < 27; y += 3.5) {
        p.drawLine(QPointF(11, y), QPointF(23, y));
    }
    p.setPen(outline(QColor(60, 60, 70), 1.4));
    for (double y = 7; y < 29; y += 4.5) {
        p.drawLine(QPointF(3.5, y), QPointF(8, y));
    }
    // The pencil's tip rests on the page at (15, 27), and the pencil slants up across it.
    pencil(p, QPointF(15, 27), 18, 4);
}

void exitDoor(QPainter& p) {
    const QRectF frame(4, 3, 16, 26);
    p.setPen(outline(QColor(80, 56, 30), 1.2));
    p.setBrush(QColor(60, 60, 66));
    p.drawRect(frame);
    QPainterPath door;
    door.moveTo(frame.left(), frame.top());
    // The door leaf is a trapezoid whose free edge reaches two units below the frame's bottom.
    door.lineTo(frame.left() + 10, frame.top() + 3);
    door.lineTo(frame.left() + 10, frame.bottom() + 2);
    door.lineTo(frame.left(), frame.bottom());
    door.closeSubpath();
    p.setBrush(vertical(frame, QColor(200, 140, 76), QColor(150, 94, 40)));
    p.drawPath(door);
    p.setBrush(QColor(250, 220, 120));
    p.drawEllipse(QPointF(frame.left() + 8, frame.center().y() + 1), 1.1, 1.1);
    QPainterPath arrow;
    arrow.moveTo(16, 13);
    arrow.lineTo(23, 13);
    arrow.lineTo(23, 9);
    arrow.lineTo(30.5, 16);
    arrow.lineTo(23, 23);
    arrow.lineTo(23, 19);
    arrow.lineTo(16, 19);
    arrow.closeSubpath();
    p.setPen(outline(QColor(20, 100, 40), 1.2));
    p.setBrush(vertical(QRectF(16, 9, 15, 14), QColor(110, 210, 110), QColor(30, 150, 60)));
    p.drawPath(arrow);
}

void drawProgramPicture(QPainter& p) {
    // Drawn on a 48-unit grid, the grid that programPicture and programIcon render it on.
    page(p, QRectF(4, 3, 28, 36), QColor(196, 220, 246), 8, 5);
    page(p, QRectF(17, 11, 28, 36), QColor(204, 236, 208), 8, 5);
    magnifier(p, QPointF(33, 34), 9);
}

void drawStopGlyph(QPainter& p) {
    QPainterPath octagon;
    for (int i = 0; i < 8; ++i) {
        // Starting at pi/8 puts flat edges at the top, bottom and sides. The corners sit 7.2 units
        // from the centre (8, 8).
        const double a = std::numbers::pi / 8 + i * std::numbers::pi / 4;
        const QPointF point(8 + 7.2 * std::cos(a), 8 + 7.2 * std::sin(a));
        if (i == 0) {
            octagon.moveTo(point);
        } else {
            octagon.lineTo(point);
        }
    }
    octagon.closeSubpath();
    p.setPen(outline(QColor(120, 0, 0)));
    p.setBrush(vertical(QRectF(0, 0, 16, 16), QColor(250, 90, 80), QColor(190, 20, 20)));
    p.drawPath(octagon);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(5, 5, 6, 6), 0.8, 0.8);
}

} // namespace

QPixmap stateImage(int index) {
    // Built once, on the first call. The index picks in order: 0 unticked box, 1 ticked box, 2
    // bin, 3 page with pencil, 4 open folder with arrow, 5 closed folder, 6 red cross.
    static const Draw pictures[kStateImageCount] = {
        [](QPainter& p) { checkBox(p, false); },
        [](QPainter& p) { checkBox(p, true); },
        recycleBin,
        [](QPainter& p) {
            page(p, QRectF(2, 1, 10, 13), QColor(220, 230, 242), 3, 3);
            pencil(p, QPointF(6.5, 15), 11, 3);
        },
        openFolderWithArrow,
        closedFolder,
        redCross,
    };
    QPixmap empty(16, 16);
    empty.fill(Qt::transparent);
    // An index outside 0 to kStateImageCount - 1 gives a transparent 16 by 16 pixmap instead of an
    // error.
    if (index < 0 || index >= kStateImageCount) {
        return empty;
    }
    return render(16, 16, 1.0, pictures[index]);
}

QIcon toolbarIcon(ToolbarPicture picture) {
    switch (picture) {
    case ToolbarPicture::FindDuplicates:
        return iconOf(32, 32, findDuplicates);
    case ToolbarPicture::Settings:
        return iconOf(32, 32, gear);
    case ToolbarPicture::Charts:
        return iconOf(32, 32, pieChart);
    case ToolbarPicture::Log:
        return iconOf(32, 32, logBook);
    case ToolbarPicture::Exit:
        // Exit, and any value without its own case, falls through to the exit door.
        break;
    }
    return iconOf(32, 32, exitDoor);
}

QPixmap programPicture(int width, int height) {
    // The picture stays square and centred: for 100 by 60 the side is 60 and it is drawn at (20,
    // 0).
    const int side = std::min(width, height);
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.drawPixmap((width - side) / 2, (height - side) / 2,
                 render(side, 48, 1.0, drawProgramPicture));
    return picture;
}

QIcon programIcon() {
    QIcon icon;
    // Every size is rendered at ratio 1 from the 48-unit grid, so each one is drawn for its own
    // pixel size rather than scaled from another pixmap.
    for (int size : {16, 24, 32, 48, 64, 128}) {
        icon.addPixmap(render(size, 48, 1.0, drawProgramPicture));
    }
    return icon;
}

QIcon stopGlyph() {
    return iconOf(16, 16, drawStopGlyph);
}

QPixmap searchAnimationFrame(int frame) {
    // Frame k puts the magnifier 2.2 units from (8, 8) at angle 2*pi*k/kSearchAnimationFrames. So
    // frame 0 centres it at (10.2, 8), and a frame equal to the count repeats frame 0.
    const double a = 2 * std::numbers::pi * frame / kSearchAnimationFrames;
    return render(16, 16, 1.0, [a](QPainter& p) {
        page(p, QRectF(1.5, 1, 10, 13), QColor(220, 230, 242), 3, 3);
        magnifier(p, QPointF(8 + 2.2 * std::cos(a), 8 + 2.2 * std::sin(a)), 3.2);
    });
}
