#pragma once

#include <QByteArray>
#include <QString>

// Text of a metadata block that may be UTF-8 or Latin-1.
QString decodeText(const QByteArray &bytes);
