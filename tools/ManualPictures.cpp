// Draws the sample photograph and the watermark logo that the manual's
// before/after pictures start from: a small landscape with sky, sun, hills,
// a lake, trees and a house, colourful enough to show every effect.
// Usage: manual_pictures FOLDER ICON.svg
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QSvgRenderer>

#include <cmath>
#include <cstdio>

namespace {
// Paints a 300 by 200 scene in code, adds noise and saves it as sample.jpg, then renders the given
// SVG into a 40 by 40 logo.png. The drawing functions share one painter and work from back to
// front, so sky, land, then trees and house must run in that order. Horizon is the seam: sky and
// hills end there and the water begins. Noise goes on last, over the finished pixels.
constexpr int W = 300;
constexpr int H = 200;
constexpr int Horizon = 124;

void drawSky(QPainter &p)
{
    QLinearGradient sky(0, 0, 0, Horizon);
    sky.setColorAt(0, QColor(38, 92, 168));
    sky.setColorAt(0.65, QColor(120, 170, 220));
    sky.setColorAt(1, QColor(250, 206, 150));
    p.fillRect(0, 0, W, Horizon, sky);

    QRadialGradient glow(QPointF(214, 66), 60);
    // Both stops share one colour and differ only in alpha, so the glow fades out at the circle's
    // edge without a visible rim.
    glow.setColorAt(0, QColor(255, 244, 200, 220));
    glow.setColorAt(1, QColor(255, 244, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(214, 66), 60, 60);
    p.setBrush(QColor(255, 228, 120));
    p.drawEllipse(QPointF(214, 66), 16, 16);

    p.setBrush(QColor(255, 255, 255, 200));
    for (const QRectF &r : {QRectF(30, 30, 60, 16), QRectF(52, 22, 44, 20), QRectF(120, 48, 50, 12)})
        p.drawEllipse(r);
}

// Returns a closed silhouette standing on Horizon. The two wave factors stay within 0.2 to 1 and
// 0.4 to 1, so the ridge rises between 0.08 and 1 times the amplitude: with base 124 and amplitude
// 50, y stays between 74 and 120.
QPainterPath hills(double base, double amplitude, double phase)
{
    QPainterPath path(QPointF(0, Horizon));
    for (int x = 0; x <= W; x += 10) {
        const double y = base - amplitude * (0.6 + 0.4 * std::sin(x / 37.0 + phase)) *
                                    (0.7 + 0.3 * std::cos(x / 13.0 + phase * 2));
        path.lineTo(x, y);
    }
    path.lineTo(W, Horizon);
    path.closeSubpath();
    return path;
}

void drawLand(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 120, 160));
    p.drawPath(hills(Horizon, 50, 0.5));
    p.setBrush(QColor(62, 128, 80));
    p.drawPath(hills(Horizon, 28, 2.0));

    // Lake with a darker mirror of the sky.
    QLinearGradient water(0, Horizon, 0, H);
    water.setColorAt(0, QColor(70, 120, 170));
    water.setColorAt(1, QColor(20, 50, 90));
    p.fillRect(0, Horizon, W, H - Horizon, water);
    p.setBrush(QColor(255, 228, 150, 140));
    // Each strip moves left by 2 and widens by 4, which keeps its centre at x = 214, under the
    // sun: 200 + 14 for the first, 190 + 24 for the last. The meadow, painted later, covers the
    // lowest ones.
    for (int i = 0; i < 6; ++i)
        p.drawRect(QRectF(200 - i * 2, Horizon + 6 + i * 9, 28 + i * 4, 2));

    // Meadow in front.
    QPainterPath meadow(QPointF(0, 150));
    meadow.cubicTo(80, 140, 150, 170, 300, 160);
    meadow.lineTo(W, H);
    meadow.lineTo(0, H);
    meadow.closeSubpath();
    QLinearGradient grass(0, 140, 0, H);
    grass.setColorAt(0, QColor(120, 178, 70));
    grass.setColorAt(1, QColor(58, 110, 40));
    p.setBrush(grass);
    p.drawPath(meadow);
}

void drawTreesAndHouse(QPainter &p)
{
    p.setPen(Qt::NoPen);
    for (const QPointF base : {QPointF(24, 172), QPointF(44, 180), QPointF(262, 178), QPointF(284, 170)}) {
        p.setBrush(QColor(96, 64, 40));
        p.drawRect(QRectF(base.x() - 2, base.y() - 8, 4, 10));
        p.setBrush(QColor(28, 92, 52));
        // The crown starts 2 above the trunk's top edge, so painting it second leaves no gap
        // between them.
        p.drawPolygon(QPolygonF{
            {base.x() - 12, base.y() - 6}, {base.x(), base.y() - 44}, {base.x() + 12, base.y() - 6}});
    }
    // House: white walls, red roof, yellow window.
    p.setBrush(QColor(236, 230, 218));
    p.drawRect(QRectF(96, 150, 44, 28));
    p.setBrush(QColor(196, 52, 40));
    p.drawPolygon(QPolygonF{{90, 152}, {118, 132}, {146, 152}});
    p.setBrush(QColor(250, 210, 80));
    p.drawRect(QRectF(104, 158, 10, 9));
    p.setBrush(QColor(110, 70, 50));
    p.drawRect(QRectF(124, 160, 9, 18));
}

// A little grain, so that the picture behaves like a photograph.
void addGrain(QImage &image)
{
    QRandomGenerator random(20240611);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One offset from -3 to 3 serves all three channels, so grain shifts brightness rather
            // than tint. Clamping stops 254 + 3 from leaving the byte range.
            const int d = int(random.bounded(7)) - 3;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255),
                           qBound(0, qBlue(c) + d, 255));
        }
    }
}
}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Qt has already removed the options it recognises from argc, so this counts only what
    // remains.
    if (argc < 3) {
        std::fputs("usage: manual_pictures FOLDER ICON.svg\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());

    // The image starts uninitialised; the sky and water fills together cover every pixel.
    QImage photo(W, H, QImage::Format_RGB32);
    {
        QPainter p(&photo);
        p.setRenderHint(QPainter::Antialiasing);
        drawSky(p);
        drawLand(p);
        drawTreesAndHouse(p);
    }
    addGrain(photo);
    if (!photo.save(folder.filePath(QStringLiteral("sample.jpg")), "JPEG", 92))
        return 1;

    QSvgRenderer icon(QString::fromLocal8Bit(argv[2]));
    QImage logo(40, 40, QImage::Format_ARGB32);
    // Clears the uninitialised pixels, so areas the icon leaves unpainted stay transparent in the
    // PNG.
    logo.fill(Qt::transparent);
    {
        QPainter p(&logo);
        icon.render(&p);
    }
    return logo.save(folder.filePath(QStringLiteral("logo.png")), "PNG") ? 0 : 1;
}
