/*
 * Turns raw file bytes into text and text into lines. A byte-order mark decides the encoding
 * first; without one, a strict UTF-8 attempt comes before Latin-1, which accepts any byte sequence
 * and so must be tried last.
 */
#include "support/TextDecoding.h"

#include <QStringDecoder>

namespace {
QString decodeStrictUtf8OrLatin1(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end count as an error too, so such bytes also fall
    // back to Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes.data(), bytes.size());
}

QString decodeAs(QStringDecoder::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}
}  // namespace

QString decodeUtf8OrLatin1(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        return decodeAs(QStringDecoder::Utf8, view.sliced(3));
    return decodeStrictUtf8OrLatin1(view);
}

QString decodeWithByteOrderMark(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xFF\xFE"))
        return decodeAs(QStringDecoder::Utf16LE, view.sliced(2));
    if (view.startsWith("\xFE\xFF"))
        return decodeAs(QStringDecoder::Utf16BE, view.sliced(2));
    return decodeUtf8OrLatin1(bytes);
}

QStringList splitTextLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // CR LF is one break: in "a\r\nb" the CR at index 1 moves i to 2 and start becomes 3, the
        // "b".
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}
