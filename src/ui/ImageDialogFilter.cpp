/*
 * Builds the title and filter string for the dialog that adds images. The table of readable
 * extensions is grouped by file type, and each group becomes one filter entry after the two
 * general ones. The helpers translate the captions and turn extension lists into masks.
 */
#include "ui/ImageDialogFilter.h"

#include "collection/RecognisedExtensions.h"
#include "engine/codecs/ReadExtensions.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("ImageDialogFilter", text);
}

// "*.a *.b": Qt's filter syntax separates masks with blanks.
QString masks(const QStringList &extensions)
{
    // The extensions come without a dot: "jpg" and "png" give "*.jpg *.png".
    QStringList masks;
    for (const QString &ext : extensions)
        masks << QStringLiteral("*.") + ext;
    return masks.join(QLatin1Char(' '));
}
}  // namespace

Prompts::FileDialog imageOpenDialog()
{
    // One entry per file type, in the order the table first names each.
    QList<const char *> types;
    QList<QStringList> typeExtensions;
    for (const ReadExtension &e : readExtensions()) {
        if (!e.fileType)
            continue;
        // A linear search by text, since equal names may sit at different addresses. With types
        // {A, B}, another A gives at = 0 and joins that group; a C gives at = 2, so both lists
        // grow together and keep matching indices.
        qsizetype at = 0;
        while (at < types.size() && qstrcmp(types[at], e.fileType) != 0)
            ++at;
        if (at == types.size()) {
            types << e.fileType;
            typeExtensions.append(QStringList());
        }
        typeExtensions[at] << QLatin1String(e.extension);
    }
    QStringList entries{tr("Common Graphic Files (%1)").arg(masks(recognisedExtensions())),
                        tr("All Files (*.*)")};
    for (qsizetype i = 0; i < types.size(); ++i)
        entries << QStringLiteral("%1 (%2)").arg(tr(types[i]), masks(typeExtensions[i]));
    Prompts::FileDialog d;
    d.title = tr("Open");
    // Entries are separated by ";;".
    d.filter = entries.join(QStringLiteral(";;"));
    return d;
}
