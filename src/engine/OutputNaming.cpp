/*
 * Builds output names and paths as plain text, and turns convert settings into encoder options. A
 * new name comes from the rename pattern with its counter and text tokens expanded, while the
 * source extension is kept; other functions then change the extension or its case, or add a number
 * when a name is taken. Folder paths pass through rootedPath, so ".." in a source folder cannot
 * lead out of the output folder. Nothing here touches the disk itself: distinctName asks its
 * caller whether a name is taken.
 */
#include "engine/OutputNaming.h"

#include "model/OutputFormat.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {
// Position of the extension's dot in a file name, or -1.
qsizetype extensionDot(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "a.tar.gz" gives the last dot. In ".jpg" the whole name is the extension and the stem is
    // empty, while a lone "." has none.
    return dot > 0 || (dot == 0 && name.size() > 1) ? dot : -1;
}

// Joins the segments of a path under "/", dropping ".", "..", and empty
// segments, so that the result never climbs above its root.
QString rootedPath(const QString &path)
{
    QStringList kept;
    for (const QString &segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String("..")) {
            // At the root there is nothing left to remove and ".." is ignored: "/a/../../b"
            // becomes "/b".
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept << segment;
    }
    return QStringLiteral("/") + kept.join(QLatin1Char('/'));
}

bool isBlank(const QString &s)
{
    for (const QChar c : s) {
        // Spaces and control characters count as blank, and so does an empty string.
        if (c.unicode() > ' ')
            return false;
    }
    return true;
}
}  // namespace

QString counterText(int index, int rowCount)
{
    // The width follows the size of the run so that names sort in order: index 4 of 120 gives
    // "005". It is a minimum, so index 1199 of 1200 gives "1200".
    const int width = rowCount >= 100 ? 3 : rowCount >= 10 ? 2 : 1;
    return QStringLiteral("%1").arg(index + 1, width, 10, QLatin1Char('0'));
}

QString folderNameOf(const QString &imageFolder)
{
    QString folder = imageFolder;
    // Trailing slashes go first, or the last segment would be empty: "/trips/rome/" gives "rome",
    // and "/" gives an empty name.
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
}

namespace {
const QRegularExpression &counterToken()
{
    // Matches {n} and {n:1} to {n:9}; the digit, when given, is the minimum width.
    static const QRegularExpression token(QStringLiteral("\\{n(?::([1-9]))?\\}"));
    return token;
}
}  // namespace

bool containsCounterToken(const QString &text)
{
    return text.contains(counterToken());
}

QString expandCounterTokens(const QString &text, int index, int rowCount)
{
    QString out;
    qsizetype from = 0;
    // Copies the text between tokens and puts the number in place of each: "img{n:4}" with index 6
    // gives "img0007". Inserted text is not scanned again.
    for (const QRegularExpressionMatch &m : counterToken().globalMatch(text)) {
        out += text.mid(from, m.capturedStart() - from);
        out += m.hasCaptured(1)
                   ? QStringLiteral("%1").arg(index + 1, m.captured(1).toInt(), 10, QLatin1Char('0'))
                   : counterText(index, rowCount);
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

QString newBaseName(const QString &sourceName, const QString &imageFolder, const RenameSettings &rename,
                    int index, int rowCount, const TextTokens &tokens)
{
    // A blank pattern means no renaming, unless the folder name is to be put in front.
    if (!rename.asPrefix && isBlank(rename.pattern))
        return sourceName;
    QString name = rename.pattern;
    // A slash or a null character cannot be part of a file name.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QChar(0), QLatin1Char('_'));
    const qsizetype dot = extensionDot(sourceName);
    const QString extension = dot >= 0 ? sourceName.mid(dot) : QString();
    const QString prefix = rename.asPrefix ? folderNameOf(imageFolder) : QString();
    // Without a token each image would get the same name, so the counter is appended: folder
    // "rome", pattern "-" and index 4 of 120 turn "x.jpg" into "rome-005.jpg".
    if (!containsTextToken(name) && !containsCounterToken(name))
        return prefix + name + counterText(index, rowCount) + extension;
    // The counter first: a value such as a file name may hold "{n}" itself.
    name = expandTextTokens(expandCounterTokens(name, index, rowCount), tokens, true);
    // Tokens may expand to nothing, and a name made of only an extension is not wanted.
    if (isBlank(prefix + name))
        return sourceName;
    return prefix + name + extension;
}

QString distinctName(const QString &name, const std::function<bool(const QString &name)> &isTaken)
{
    const qsizetype dot = extensionDot(name);
    const QString stem = dot >= 0 ? name.left(dot) : name;
    const QString extension = dot >= 0 ? name.mid(dot) : QString();
    // The name itself is not tested, so this is for names already known to be taken: "a.jpg"
    // becomes "a-2.jpg", then "a-3.jpg".
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(extension);
        if (!isTaken(candidate))
            return candidate;
    }
}

QString withConvertExtension(const QString &name, int format)
{
    const OutputFormatInfo *f = outputFormatForIni(format);
    if (!f)
        return name;
    const qsizetype dot = extensionDot(name);
    // A name without an extension gets one added: "scan" becomes "scan.png" for an extension of
    // "png".
    return (dot >= 0 ? name.left(dot) : name) + QLatin1Char('.') + QLatin1String(f->extension);
}

QString withExtensionCase(const QString &name, int mode)
{
    const qsizetype dot = extensionDot(name);
    if (dot < 0 || (mode != 1 && mode != 2))
        return name;
    const QString ext = name.mid(dot);
    return name.left(dot) + (mode == 1 ? ext.toLower() : ext.toUpper());
}

QString relativeFolderFor(const QString &imageFolder, bool preserveFolders)
{
    if (!preserveFolders)
        return QStringLiteral("/");
    const QString folder = rootedPath(imageFolder);
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString relativeFolderBelow(const QString &imageFolder, const QString &root)
{
    if (root.isEmpty())
        return QStringLiteral("/");
    const QString folder = rootedPath(imageFolder) + QLatin1Char('/');
    QString base = rootedPath(root);
    // The closing slash makes the comparison stop at whole segments, or "/photos2/" would count as
    // lying below "/photos".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    if (!folder.startsWith(base))
        return QStringLiteral("/");
    // Starts one character early to keep the leading slash: "/photos/2020/" below "/photos/" gives
    // "/2020/".
    return folder.mid(base.size() - 1);
}

QString outputPathFor(const QString &outputFolder, const QString &relativeFolder, const QString &name)
{
    // Folder and name are resolved together before the output folder goes in front, so ".." in
    // either stops at that folder.
    const QString inner = rootedPath(relativeFolder + QLatin1Char('/') + name);
    QString folder = outputFolder;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder == QLatin1String("/") ? inner : folder + inner;
}

EncoderOptions encoderOptionsFrom(const ConvertSettings &c, EncoderOptions o)
{
    // Codes that select a mode are taken only when in range; otherwise the value passed in with
    // `o` stays. The WebP and AVIF numbers are clamped instead, so a quality of 130 becomes 100.
    auto inRange = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    o.jpegQuality = c.jpegQuality;
    if (inRange(c.jpegColorSpace, 0, 4))
        o.jpegColorSpace = c.jpegColorSpace;
    if (inRange(c.jpegDctMethod, 0, 2))
        o.jpegDctMethod = c.jpegDctMethod;
    o.jpegOptimizeHuffman = c.jpegOptimizeHuffman;
    o.jpegSmoothing = c.jpegSmoothing;
    o.jpegProgressive = c.jpegProgressive;
    if (inRange(c.pngFilter, 0, 5))
        o.pngFilter = c.pngFilter;
    o.pngCompression = c.pngCompression;
    o.pngInterlaced = c.pngInterlaced;
    if (inRange(c.bmpCompression, 0, 1))
        o.bmpRle = c.bmpCompression == 1;
    o.gifInterlaced = c.gifInterlaced;
    // Dialog index -> TIFF Compression tag.
    static const int tiffTags[] = {1, 2, 3, 3, 4, 5, 7, 32773};
    // Indexes 2 and 3 both give tag 3; the flag below tells them apart, as only index 3 asks for
    // two-dimensional coding.
    if (inRange(c.tiffCompression, 0, 7)) {
        o.tiffCompression = tiffTags[c.tiffCompression];
        o.tiffG3TwoDimensional = c.tiffCompression == 3;
    }
    o.webpQuality = std::clamp(c.webpQuality, 0, 100);
    o.webpLossless = c.webpLossless;
    o.webpEffort = std::clamp(c.webpEffort, 0, 6);
    o.avifQuality = std::clamp(c.avifQuality, 0, 100);
    o.avifSpeed = std::clamp(c.avifSpeed, 0, 10);
    o.avifEncoder = c.avifEncoder.trimmed().toLower();
    return o;
}
