/*
 * Finds a toolbar picture by name, first in the desktop's icon theme and otherwise by painting it.
 * The table turns the program's names into theme names. The painted shapes are given as fractions
 * of the side length, so the same code serves any size, and each icon is painted twice, for normal
 * and for high-density screens.
 */
#include "ui/ToolbarIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
const QHash<QString, QString> &themeNames()
{
    // Built once, at the first call. A name that is not in the table gives an empty string, which
    // toolbarIcon() takes as having no theme match.
    static const QHash<QString, QString> names{
        {QStringLiteral("execute"), QStringLiteral("system-run")},
        {QStringLiteral("symbol-add"), QStringLiteral("list-add")},
        {QStringLiteral("folder-vertical-doc"), QStringLiteral("folder-open")},
        {QStringLiteral("paste"), QStringLiteral("edit-paste")},
        {QStringLiteral("view-list"), QStringLiteral("view-list-details")},
        {QStringLiteral("view-large-icons"), QStringLiteral("view-list-icons")},
        {QStringLiteral("view-zoom"), QStringLiteral("zoom-in")},
        {QStringLiteral("image-rotate-left"), QStringLiteral("object-rotate-left")},
        {QStringLiteral("image-rotate-right"), QStringLiteral("object-rotate-right")},
        {QStringLiteral("symbol-cancel"), QStringLiteral("edit-delete")},
        {QStringLiteral("task"), QStringLiteral("view-task")},
    };
    return names;
}

void drawArrowArc(QPainter &p, double s, bool clockwise)
{
    QPen pen(QColor(40, 110, 200), s / 10, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    const QRectF r(s * 0.2, s * 0.2, s * 0.6, s * 0.6);
    // Qt counts these angles in sixteenths of a degree, counterclockwise from three o'clock, so
    // 150 * 16 lies at ten o'clock. A negative span runs clockwise.
    p.drawArc(r, clockwise ? 150 * 16 : 30 * 16, clockwise ? -270 * 16 : 270 * 16);
    // arrow head at the arc's end
    const double tipX = clockwise ? s * 0.5 + s * 0.3 * 0.866 : s * 0.5 - s * 0.3 * 0.866;
    const double tipY = s * 0.5 - s * 0.3 * 0.5 + s * 0.02;
    QPainterPath head;
    const double d = s * 0.14;
    head.moveTo(tipX - d, tipY - d * 0.2);
    head.lineTo(tipX + d, tipY - d * 0.2);
    head.lineTo(tipX, tipY + d);
    head.closeSubpath();
    // Without this the arc's thick pen would also outline the head and make it larger.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 110, 200));
    p.drawPath(head);
}

// Paints the named picture into a square of side s. A name without a branch paints nothing, so the
// icon stays transparent. Pen and brush carry over from one shape to the next until they are set
// again.
void draw(QPainter &p, const QString &name, double s)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The basic stroke width: 2.4 pixels at size 24 and 4.8 at size 48.
    const double w = s / 10;
    if (name == QLatin1String("execute")) {
        QPainterPath tri;
        tri.moveTo(s * 0.28, s * 0.18);
        tri.lineTo(s * 0.82, s * 0.5);
        tri.lineTo(s * 0.28, s * 0.82);
        tri.closeSubpath();
        p.setPen(QPen(QColor(20, 110, 20), w / 2));
        p.setBrush(QColor(60, 170, 60));
        p.drawPath(tri);
    } else if (name == QLatin1String("symbol-add")) {
        // Round caps reach half the pen width past the end points, here 0.09 of the side, so the
        // bars run from 0.11 to 0.89 and stay inside the picture.
        p.setPen(QPen(QColor(30, 140, 30), w * 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.5, s * 0.2), QPointF(s * 0.5, s * 0.8));
        p.drawLine(QPointF(s * 0.2, s * 0.5), QPointF(s * 0.8, s * 0.5));
    } else if (name == QLatin1String("symbol-cancel")) {
        p.setPen(QPen(QColor(210, 40, 40), w * 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.25, s * 0.25), QPointF(s * 0.75, s * 0.75));
        p.drawLine(QPointF(s * 0.75, s * 0.25), QPointF(s * 0.25, s * 0.75));
    } else if (name == QLatin1String("folder-vertical-doc")) {
        p.setPen(QPen(QColor(170, 120, 20), w / 2));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(s * 0.12, s * 0.3, s * 0.76, s * 0.52));
        p.drawRect(QRectF(s * 0.12, s * 0.22, s * 0.3, s * 0.1));
        // The sheet comes last, so that it covers the upper edge of the folder.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.4, s * 0.12, s * 0.34, s * 0.42));
    } else if (name == QLatin1String("paste")) {
        p.setPen(QPen(QColor(120, 80, 30), w / 2));
        p.setBrush(QColor(200, 150, 90));
        p.drawRoundedRect(QRectF(s * 0.18, s * 0.16, s * 0.5, s * 0.66), s * 0.05, s * 0.05);
        // The white sheet is painted over the lower right part of the board, so it has to follow
        // it.
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor(90, 90, 90), w / 2));
        p.drawRect(QRectF(s * 0.42, s * 0.36, s * 0.42, s * 0.52));
    } else if (name == QLatin1String("view-list")) {
        // Flat caps keep the gap between dash and line: it is 0.08 of the side wide, and caps that
        // add 0.05 at both ends would close it.
        p.setPen(QPen(QColor(60, 60, 60), w, Qt::SolidLine, Qt::FlatCap));
        for (int i = 0; i < 4; ++i) {
            // The rows lie at 0.25, 0.42, 0.59 and 0.76 of the height.
            const double y = s * (0.25 + 0.17 * i);
            p.drawLine(QPointF(s * 0.18, y), QPointF(s * 0.26, y));
            p.drawLine(QPointF(s * 0.34, y), QPointF(s * 0.82, y));
        }
    } else if (name == QLatin1String("view-large-icons")) {
        p.setPen(QPen(QColor(40, 90, 160), w / 2));
        p.setBrush(QColor(150, 190, 235));
        // Two by two: i % 2 is the column and i / 2 the row, so i = 2 starts at 0.18, 0.52.
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(s * (0.18 + 0.34 * (i % 2)), s * (0.18 + 0.34 * (i / 2)), s * 0.28, s * 0.28));
    } else if (name == QLatin1String("view-zoom")) {
        p.setPen(QPen(QColor(60, 60, 60), w));
        p.setBrush(QColor(220, 235, 250));
        p.drawEllipse(QRectF(s * 0.16, s * 0.16, s * 0.48, s * 0.48));
        p.setPen(QPen(QColor(60, 60, 60), w * 1.6, Qt::SolidLine, Qt::RoundCap));
        // The handle starts at the rim of the lens: centre 0.4 plus 0.24 * 0.707 along the
        // diagonal is about 0.57.
        p.drawLine(QPointF(s * 0.58, s * 0.58), QPointF(s * 0.84, s * 0.84));
    } else if (name == QLatin1String("image-rotate-left")) {
        drawArrowArc(p, s, false);
    } else if (name == QLatin1String("image-rotate-right")) {
        drawArrowArc(p, s, true);
    } else if (name == QLatin1String("task")) {
        p.setPen(QPen(QColor(90, 90, 90), w / 2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.2, s * 0.14, s * 0.6, s * 0.72));
        p.setPen(QPen(QColor(30, 140, 30), w * 0.9, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            const double y = s * (0.3 + 0.2 * i);
            p.drawLine(QPointF(s * 0.28, y), QPointF(s * 0.33, y + s * 0.05));
            p.drawLine(QPointF(s * 0.33, y + s * 0.05), QPointF(s * 0.42, y - s * 0.05));
            p.setPen(QPen(QColor(90, 90, 90), w / 2));
            p.drawLine(QPointF(s * 0.48, y), QPointF(s * 0.72, y));
            // Back to the green pen for the next row's tick; without it the second and third ticks
            // would be grey.
            p.setPen(QPen(QColor(30, 140, 30), w * 0.9, Qt::SolidLine, Qt::RoundCap));
        }
    }
}
}  // namespace

QIcon drawnToolbarIcon(const QString &name, int size)
{
    QIcon icon;
    // For size 48 this paints pixmaps of 48 and 96 pixels, and QIcon picks the one that suits the
    // screen.
    for (const int scale : {1, 2}) {
        QPixmap pm(size * scale, size * scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        draw(p, name, size * scale);
        // The painter must let go of the pixmap before it is changed and handed on.
        p.end();
        // Marks the larger pixmap as the same logical size at double density. Set before painting,
        // the ratio would make the painter scale too, and the shapes would come out twice as large
        // as the pixmap.
        pm.setDevicePixelRatio(scale);
        icon.addPixmap(pm);
    }
    return icon;
}

QIcon toolbarIcon(const QString &name, int size)
{
    const QString theme = themeNames().value(name);
    // Checked first, because a theme may lack the name and fromTheme() would then return an empty
    // icon. The size matters for the painted picture alone.
    if (!theme.isEmpty() && QIcon::hasThemeIcon(theme))
        return QIcon::fromTheme(theme);
    return drawnToolbarIcon(name, size);
}
