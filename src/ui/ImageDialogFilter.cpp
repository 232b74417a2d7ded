#include "ui/ImageDialogFilter.h"

#include "collection/RecognisedExtensions.h"
#include "engine/codecs/ReadExtensions.h"

#include <QStringList>

namespace {
// "Caption (*.a *.b)": Qt's filter syntax separates masks with blanks.
QString filterEntry(const QString &caption, const QStringList &extensions)
{
    QStringList masks;
    for (const QString &ext : extensions)
        masks << QStringLiteral("*.") + ext;
    return QStringLiteral("%1 (%2)").arg(caption, masks.join(QLatin1Char(' ')));
}
}  // namespace

Prompts::FileDialog imageOpenDialog()
{
    // One entry per file type, in the order the table first names each.
    QStringList types;
    QList<QStringList> typeExtensions;
    for (const ReadExtension &e : readExtensions()) {
        if (!e.fileType)
            continue;
        const QString type = QLatin1String(e.fileType);
        qsizetype at = types.indexOf(type);
        if (at < 0) {
            at = types.size();
            types << type;
            typeExtensions.append(QStringList());
        }
        typeExtensions[at] << QLatin1String(e.extension);
    }
    QStringList entries{filterEntry(QStringLiteral("Common Graphic Files"), recognisedExtensions()),
                        QStringLiteral("All Files (*.*)")};
    for (qsizetype i = 0; i < types.size(); ++i)
        entries << filterEntry(types[i], typeExtensions[i]);
    Prompts::FileDialog d;
    d.title = QStringLiteral("Open");
    d.filter = entries.join(QStringLiteral(";;"));
    return d;
}
