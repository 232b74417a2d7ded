#pragma once

#include "engine/Raster.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// The real-world samples: the build's path, or ZEPHRANE_TESTDATA from the
// environment when the tree sits elsewhere.
inline QString testdataDir()
{
    const QString fromEnv = qEnvironmentVariable("ZEPHRANE_TESTDATA");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStringLiteral(ZEPHRANE_TESTDATA);
}

inline QString testdataFile(const QString &relative)
{
    return testdataDir() + QLatin1Char('/') + relative;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

// A small colourful picture: a gradient with a few flat blocks.
inline Raster gradientRaster(int w, int h, bool alpha = false)
{
    Raster r(w, h, alpha);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t *p = r.at(x, y);
            p[0] = uint8_t(x * 255 / std::max(1, w - 1));
            p[1] = uint8_t(y * 255 / std::max(1, h - 1));
            p[2] = uint8_t((x / 8 + y / 8) % 2 ? 200 : 40);
            p[3] = alpha ? uint8_t(x < w / 2 ? 255 : 0) : 255;
        }
    }
    return r;
}
