#pragma once

#include <QByteArray>
#include <QSize>

// The metafile libraries' conversions to SVG text. Both libraries parse the
// whole file with little defence against hostile input: call these only in
// an isolated process (see IsolatedCall.h). Throw ImageError.

// libwmf's SVG device. The picture is drawn into size when it is valid,
// else into libwmf's own display size at 96 dpi, which is stored in size.
QByteArray wmfToSvg(const QByteArray &data, QSize &size);
// libwmf's display size at 96 dpi, from a scan of the records.
QSize wmfDisplaySize(const QByteArray &data);
// libemf2svg, EMF+ records included, drawn into size.
QByteArray emfToSvg(const QByteArray &data, QSize size);
