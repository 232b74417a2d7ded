/*
 * Supplies a task kind's picture, from the icon theme if it has one and else from vector shapes
 * drawn in code. taskIcon asks the theme first; failing that it calls drawnTaskIcon twice, for two
 * sizes. drawnTaskIcon prepares a transparent pixmap and a painter scaled to the 48-unit grid,
 * then hands over to draw, which picks the shapes by kind. The helpers share that one painter, so
 * a pen or brush set by one stays in force for whatever is drawn next.
 */
#include "ui/TaskIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
// Pictograms are drawn on a 48 x 48 grid and scaled to the size asked for.
constexpr double kGrid = 48.0;

// Ink serves outlines, accent the part that shows the action, and the warning red just the cross
// of the removing kinds.
const QColor kInk(40, 48, 60);
const QColor kAccent(30, 110, 200);
const QColor kWarn(200, 40, 40);

// Fills a triangle whose two back corners lie 7 units from the tip, 30 degrees either side of the
// line back to `from`. For tip (40, 17) and from (8, 17) they land near (34, 20.5) and (34, 13.5).
// The fill takes the pen's colour, so set the pen first; the two points must differ to give a
// direction.
void arrowHead(QPainter &p, QPointF tip, QPointF from)
{
    const QLineF back(tip, from);
    QLineF a = back;
    a.setLength(7);
    a.setAngle(back.angle() + 30);
    QLineF b = back;
    b.setLength(7);
    b.setAngle(back.angle() - 30);
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(a.p2());
    head.lineTo(b.p2());
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

// Shaft and head share the current pen's colour; the head points at `to`.
void arrow(QPainter &p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    arrowHead(p, to, from);
}

// Leaves its red pen on the painter, so the cases draw it last. At centre (36, 36) the strokes end
// at 42, and the round caps still fit the grid.
void cross(QPainter &p, QPointF centre)
{
    QPen pen(kWarn, 4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(centre + QPointF(-6, -6), centre + QPointF(6, 6));
    p.drawLine(centre + QPointF(-6, 6), centre + QPointF(6, -6));
}

// Leaves its own pen and pale brush set: whatever follows must choose its colours again or inherit
// these.
void picture(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kInk, 2.5));
    p.setBrush(QColor(235, 242, 250));
    p.drawRoundedRect(r, 3, 3);
}

// Expects a fresh painter already scaled to the grid. The pen set here is the default for cases
// that choose none; no brush is set, so shapes stay unfilled until a case or picture() sets one.
void draw(QPainter &p, TaskKind kind)
{
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (kind) {
    case TaskKind::Resize:
        picture(p, QRectF(6, 6, 36, 36));
        p.setBrush(QColor(190, 215, 240));
        p.drawRect(QRectF(6, 24, 18, 18));
        // The small square above still uses picture()'s pen; the accent pen has to come before
        // arrow(), which colours the head from it.
        p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap));
        arrow(p, QPointF(22, 26), QPointF(38, 10));
        break;
    case TaskKind::Watermark: {
        picture(p, QRectF(6, 6, 36, 36));
        QFont f;
        // Pixel sizes count grid units because the painter is scaled: in a 24 pixel icon this
        // letter is 13 pixels high.
        f.setPixelSize(26);
        f.setBold(true);
        p.setFont(f);
        // Partly transparent, so the picture's fill shows through the letter.
        p.setPen(QColor(30, 110, 200, 150));
        p.drawText(QRectF(6, 6, 36, 36), Qt::AlignCenter, QStringLiteral("W"));
        break;
    }
    case TaskKind::Convert:
        p.setPen(QPen(kAccent, 3.5, Qt::SolidLine, Qt::RoundCap));
        arrow(p, QPointF(8, 17), QPointF(40, 17));
        p.setPen(QPen(QColor(40, 150, 80), 3.5, Qt::SolidLine, Qt::RoundCap));
        arrow(p, QPointF(40, 31), QPointF(8, 31));
        break;
    case TaskKind::Rename:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 14, 38, 20));
        p.setPen(QPen(kAccent, 3));
        p.drawLine(QPointF(12, 20), QPointF(28, 20));
        p.drawLine(QPointF(12, 28), QPointF(24, 28));
        p.setPen(QPen(kInk, 2.5));
        p.drawLine(QPointF(34, 10), QPointF(34, 38));
        break;
    case TaskKind::RemoveInfo: {
        p.setBrush(QColor(220, 232, 248));
        p.drawEllipse(QRectF(6, 6, 32, 32));
        QFont f;
        f.setPixelSize(24);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(6, 6, 32, 32), Qt::AlignCenter, QStringLiteral("i"));
        cross(p, QPointF(36, 36));
        break;
    }
    // Four lines at y = 10, 18, 26 and 34, drawn in the pen set before the switch.
    case TaskKind::RemoveExif:
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(8, 10 + i * 8), QPointF(34, 10 + i * 8));
        cross(p, QPointF(36, 36));
        break;
    case TaskKind::RemoveGps: {
        // A map pin, crossed out.
        QPainterPath pin;
        pin.moveTo(22, 40);
        pin.cubicTo(QPointF(10, 24), QPointF(8, 18), QPointF(10, 13));
        // The negative sweep runs clockwise over the top, from 200 to -20 degrees; arcTo first
        // joins the current point to the arc's start with a straight line.
        pin.arcTo(QRectF(10, 4, 24, 22), 200, -220);
        pin.cubicTo(QPointF(36, 18), QPointF(34, 24), QPointF(22, 40));
        p.setBrush(QColor(220, 232, 248));
        p.drawPath(pin);
        p.drawEllipse(QRectF(17, 10, 10, 10));
        cross(p, QPointF(36, 36));
        break;
    }
    case TaskKind::FlipVertical: {
        QPainterPath top, bottom;
        top.addPolygon(QPolygonF({QPointF(10, 20), QPointF(38, 20), QPointF(24, 6)}));
        bottom.addPolygon(QPolygonF({QPointF(10, 28), QPointF(38, 28), QPointF(24, 42)}));
        p.fillPath(top, kAccent);
        p.setPen(QPen(kInk, 2, Qt::DashLine));
        p.drawLine(QPointF(4, 24), QPointF(44, 24));
        p.setPen(QPen(kAccent, 2.5));
        p.drawPath(bottom);
        break;
    }
    case TaskKind::FlipHorizontal: {
        QPainterPath left, right;
        left.addPolygon(QPolygonF({QPointF(20, 10), QPointF(20, 38), QPointF(6, 24)}));
        right.addPolygon(QPolygonF({QPointF(28, 10), QPointF(28, 38), QPointF(42, 24)}));
        p.fillPath(left, kAccent);
        p.setPen(QPen(kInk, 2, Qt::DashLine));
        p.drawLine(QPointF(24, 4), QPointF(24, 44));
        p.setPen(QPen(kAccent, 2.5));
        p.drawPath(right);
        break;
    }
    case TaskKind::Rotate:
        p.setPen(QPen(kAccent, 4, Qt::SolidLine, Qt::RoundCap));
        // drawArc counts in sixteenths of a degree; the negative span goes clockwise from 160 to
        // -90 degrees, the bottom of the circle.
        p.drawArc(QRectF(9, 9, 30, 30), 160 * 16, -250 * 16);
        arrowHead(p, QPointF(14, 36), QPointF(10, 28));
        break;
    case TaskKind::Colorize:
        // No outlines, and translucent fills, so the colours mix where the circles overlap.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 60, 60, 200));
        p.drawEllipse(QRectF(6, 6, 22, 22));
        p.setBrush(QColor(60, 180, 80, 200));
        p.drawEllipse(QRectF(20, 6, 22, 22));
        p.setBrush(QColor(60, 110, 230, 200));
        p.drawEllipse(QRectF(13, 19, 22, 22));
        break;
    case TaskKind::Adjustment:
        p.setPen(QPen(QColor(220, 150, 20), 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(QColor(250, 200, 40));
        p.drawEllipse(QRectF(15, 15, 18, 18));
        for (int i = 0; i < 8; ++i) {
            QLineF ray(QPointF(24, 24), QPointF(24, 4));
            ray.setAngle(i * 45.0);
            // Cuts off the inner part of the ray, which is 20 units long: it starts 13 units from
            // the centre, clear of the disc's radius of 9.
            ray.setP1(ray.pointAt(0.65));
            p.drawLine(ray);
        }
        break;
    case TaskKind::Crop:
        p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::SquareCap));
        p.drawPolyline(QPolygonF({QPointF(14, 4), QPointF(14, 34), QPointF(44, 34)}));
        p.setPen(QPen(kAccent, 4, Qt::SolidLine, Qt::SquareCap));
        p.drawPolyline(QPolygonF({QPointF(4, 14), QPointF(34, 14), QPointF(34, 44)}));
        break;
    case TaskKind::Filter: {
        QPainterPath funnel;
        // The first point is repeated at the end because addPolygon does not close the outline
        // itself.
        funnel.addPolygon(QPolygonF({QPointF(6, 8), QPointF(42, 8), QPointF(28, 26), QPointF(28, 40),
                                     QPointF(20, 36), QPointF(20, 26), QPointF(6, 8)}));
        p.setBrush(QColor(190, 215, 240));
        p.drawPath(funnel);
        break;
    }
    case TaskKind::Round:
        p.setPen(QPen(kAccent, 4));
        p.drawRoundedRect(QRectF(7, 9, 34, 30), 12, 12);
        break;
    case TaskKind::Shadow:
        // The shadow goes first, so that the picture covers all but its right and lower edges.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        p.drawRect(QRectF(14, 14, 28, 28));
        picture(p, QRectF(6, 6, 28, 28));
        break;
    case TaskKind::Grayscale:
    case TaskKind::Sepia: {
        // Both ends have the same y, so the colour changes from left to right only, dark to light.
        QLinearGradient g(QPointF(6, 0), QPointF(42, 0));
        const bool sepia = kind == TaskKind::Sepia;
        g.setColorAt(0, sepia ? QColor(70, 45, 20) : QColor(20, 20, 20));
        g.setColorAt(1, sepia ? QColor(240, 220, 180) : QColor(245, 245, 245));
        p.setBrush(g);
        p.setPen(QPen(kInk, 2.5));
        p.drawRoundedRect(QRectF(6, 8, 36, 32), 3, 3);
        break;
    }
    case TaskKind::Contrast:
        p.setPen(QPen(kInk, 3));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(7, 7, 34, 34));
        p.setBrush(kInk);
        // Starts at the top and turns 180 degrees counter-clockwise, which inks the left half over
        // the white disc.
        p.drawChord(QRectF(7, 7, 34, 34), 90 * 16, 180 * 16);
        break;
    default:
        // A kind without a pictogram of its own: a picture with its initial.
        picture(p, QRectF(6, 6, 36, 36));
        p.setPen(kInk);
        QFont font = p.font();
        font.setPixelSize(24);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(6, 6, 36, 36), Qt::AlignCenter,
                   QString(QLatin1Char(taskKindInfo(kind).keyword[0])).toUpper());
        break;
    }
}
}  // namespace

QPixmap drawnTaskIcon(TaskKind kind, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so it must be cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // For size 24 the factor is 0.5; kGrid is a double, so the division keeps its fraction.
    p.scale(size / kGrid, size / kGrid);
    draw(p, kind);
    return pixmap;
}

QIcon taskIcon(TaskKind kind, int size)
{
    const QString name = QString::fromLatin1(taskKindInfo(kind).pickerIcon);
    // A themed icon is returned as it is: `size` matters just for the drawn one.
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    // A second, double-size drawing keeps the pictogram sharp on scaled screens.
    QIcon icon(drawnTaskIcon(kind, size));
    // For size 24 the icon then holds a 24 and a 48 pixel drawing, and QIcon chooses between them.
    icon.addPixmap(drawnTaskIcon(kind, size * 2));
    return icon;
}
