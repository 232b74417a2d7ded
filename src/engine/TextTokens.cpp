/*
 * Turns text with names in braces into finished text in two stages. textTokensFor gathers the
 * values for one source from its EXIF block, stored size and path, and expandTextTokens puts them
 * into the text. Both stages share the names in textTokenNames: a word missing from that list is
 * not replaced, even if the map has a value for it. A name without a value expands to nothing, so
 * callers need no check of their own.
 */
#include "engine/TextTokens.h"

#include "engine/MetadataIO.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace {
// An EXIF rational such as "28/10" as a short decimal ("2.8"); empty when absent.
QString decimal(const QString &rational)
{
    // A value without a slash counts as a whole number over 1, so "50" and "50/1" both give "50".
    // A zero denominator or a part that is no number gives an empty string.
    const QStringList parts = rational.split(QLatin1Char('/'));
    bool okN = false, okD = true;
    const double n = parts.value(0).toDouble(&okN);
    const double d = parts.size() > 1 ? parts[1].toDouble(&okD) : 1.0;
    if (!okN || !okD || d == 0)
        return {};
    return QString::number(n / d, 'g', 4);
}

// Exposure time as photographers write it: "1/250" below a second, "2" or "2.5" above.
QString exposure(const QString &rational)
{
    const QStringList parts = rational.split(QLatin1Char('/'));
    bool okN = false, okD = true;
    const double n = parts.value(0).toDouble(&okN);
    const double d = parts.size() > 1 ? parts[1].toDouble(&okD) : 1.0;
    if (!okN || !okD || d == 0 || n <= 0)
        return {};
    const double seconds = n / d;
    if (seconds >= 1)
        return QString::number(seconds, 'g', 4);
    // Rounds the reciprocal to a whole number, so an unreduced "10/2500" gives 0.004 s and then
    // "1/250". The n <= 0 check above keeps zero out of this division.
    return QStringLiteral("1/%1").arg(std::lround(1.0 / seconds));
}

// Tries the keys in the order given, so callers put the preferred tag first. A value of blanks
// only counts as absent and the next key gets its turn.
QString firstOf(const QByteArray &exif, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QString v = exifValue(exif, key).trimmed();
        if (!v.isEmpty())
            return v;
    }
    return {};
}

// Control characters are caught along with the separators and wildcards, since a metadata string
// may hold a line break or tab.
bool isUnsafeInFileName(QChar c)
{
    return c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
           c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<') ||
           c == QLatin1Char('>') || c == QLatin1Char('|');
}
}  // namespace

const QStringList &textTokenNames()
{
    static const QStringList names{
        QStringLiteral("date"),     QStringLiteral("time"),    QStringLiteral("year"),
        QStringLiteral("camera"),   QStringLiteral("lens"),    QStringLiteral("iso"),
        QStringLiteral("exposure"), QStringLiteral("fnumber"), QStringLiteral("focal"),
        QStringLiteral("width"),    QStringLiteral("height"),  QStringLiteral("name"),
        QStringLiteral("folder"),
    };
    return names;
}

TextTokens textTokensFor(const QString &sourcePath, const ImageParams &params)
{
    TextTokens t;
    const QByteArray &exif = params.metadata.exif;
    // "YYYY:MM:DD HH:MM:SS" as EXIF stores it.
    const QString taken =
        firstOf(exif, {"Exif.Photo.DateTimeOriginal", "Exif.Photo.DateTimeDigitized", "Exif.Image.DateTime"});
    // Anchored at the start only, so anything after the seconds is ignored. "2024:05:01 13:45:07"
    // gives the date 2024-05-01, the time 13-45-07 and the year 2024; the time takes hyphens
    // because a colon cannot stand in a file name.
    static const QRegularExpression stamp(
        QStringLiteral("^(\\d{4}):(\\d{2}):(\\d{2})[ T](\\d{2}):(\\d{2}):(\\d{2})"));
    const QRegularExpressionMatch m = stamp.match(taken);
    if (m.hasMatch()) {
        t.insert(QStringLiteral("date"), m.captured(1) + '-' + m.captured(2) + '-' + m.captured(3));
        t.insert(QStringLiteral("time"), m.captured(4) + '-' + m.captured(5) + '-' + m.captured(6));
        t.insert(QStringLiteral("year"), m.captured(1));
    } else if (const QDateTime modified = QFileInfo(sourcePath).lastModified(); modified.isValid()) {
        // No date in the metadata (a screenshot, a scan): the file's own time,
        // so that a name by date is still a date.
        t.insert(QStringLiteral("date"), modified.toString(QStringLiteral("yyyy-MM-dd")));
        t.insert(QStringLiteral("time"), modified.toString(QStringLiteral("HH-mm-ss")));
        t.insert(QStringLiteral("year"), modified.toString(QStringLiteral("yyyy")));
    }
    t.insert(QStringLiteral("camera"), firstOf(exif, {"Exif.Image.Model"}));
    t.insert(QStringLiteral("lens"), firstOf(exif, {"Exif.Photo.LensModel"}));
    // The tag can hold several numbers separated by blanks; only the first is kept, so "100 200"
    // gives "100".
    t.insert(QStringLiteral("iso"),
             firstOf(exif, {"Exif.Photo.ISOSpeedRatings", "Exif.Photo.RecommendedExposureIndex"})
                 .section(QLatin1Char(' '), 0, 0));
    t.insert(QStringLiteral("exposure"), exposure(firstOf(exif, {"Exif.Photo.ExposureTime"})));
    t.insert(QStringLiteral("fnumber"), decimal(firstOf(exif, {"Exif.Photo.FNumber"})));
    t.insert(QStringLiteral("focal"), decimal(firstOf(exif, {"Exif.Photo.FocalLength"})));
    // An unknown size leaves both names out of the map, which expands to nothing instead of
    // printing 0.
    if (params.width > 0 && params.height > 0) {
        t.insert(QStringLiteral("width"), QString::number(params.width));
        t.insert(QStringLiteral("height"), QString::number(params.height));
    }
    const QFileInfo info(sourcePath);
    // Only the last suffix is dropped: "trip.final.jpg" gives "trip.final".
    t.insert(QStringLiteral("name"), info.completeBaseName());
    t.insert(QStringLiteral("folder"), info.absoluteDir().dirName());
    return t;
}

// Matches the whole name with both braces and in lower case, so "{Date}" or an unclosed "{date"
// does not count.
bool containsTextToken(const QString &text)
{
    for (const QString &name : textTokenNames()) {
        if (text.contains(QLatin1Char('{') + name + QLatin1Char('}')))
            return true;
    }
    return false;
}

QString expandTextTokens(const QString &text, const TextTokens &tokens, bool forFileName)
{
    if (!text.contains(QLatin1Char('{')))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), i);
        if (open < 0) {
            out += text.mid(i);
            break;
        }
        out += text.mid(i, open - i);
        const qsizetype close = text.indexOf(QLatin1Char('}'), open + 1);
        const QString word = close > open ? text.mid(open + 1, close - open - 1) : QString();
        // An unknown word gives up only its opening brace, and the search resumes right behind it.
        // In "{x{date}" the first word read is "x{date", so "{x" is copied and {date} is still
        // found and replaced.
        if (close < 0 || !textTokenNames().contains(word)) {
            out += QLatin1Char('{');
            i = open + 1;
            continue;
        }
        QString value = tokens.value(word);
        if (forFileName) {
            // Only the inserted value is altered, such as "1/250" to "1_250"; a slash typed in the
            // text itself stays.
            for (QChar &c : value) {
                if (isUnsafeInFileName(c))
                    c = QLatin1Char('_');
            }
        }
        out += value;
        // Continues behind the token in the source text, so braces inside an inserted value are
        // never expanded in turn.
        i = close + 1;
    }
    return out;
}
