/*
 * Answers the program's questions with real Qt dialogs, so that callers deal only in the types of
 * Prompts. The modal methods find a parent window from the owner, run their dialog to its end and
 * return plain values, where an empty result or nullopt means cancelled. The manual is the
 * exception: its window stays open after the call, and manualForViewer() first adapts the page to
 * what Qt's rich text can draw. Opening a path and showing its properties are passed on to the
 * desktop.
 */
#include "ui/QtPrompts.h"

#include "ui/FolderDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Climbs from the owner to the nearest widget and takes its top-level window, so a plain QObject
// inside a window will do as owner. The fallback may be null, which gives a dialog without a
// parent.
QWidget *ownerWidget(QObject *owner)
{
    for (QObject *o = owner; o; o = o->parent()) {
        if (auto *w = qobject_cast<QWidget *>(o))
            return w->window();
    }
    return QApplication::activeWindow();
}

QMessageBox::Icon toQt(Prompts::Icon icon)
{
    // There is no default case, so a compiler can warn when an icon is added to the enum and
    // forgotten here.
    switch (icon) {
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    case Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case Prompts::Icon::Error:
        return QMessageBox::Critical;
    case Prompts::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

struct ButtonMap {
    Prompts::Button ours;
    QMessageBox::StandardButton qt;
};
// Read in both directions: to add the wanted buttons and to translate the pressed one back. A
// button missing here would not be shown at all.
constexpr ButtonMap kButtons[] = {
    {Prompts::Button::Yes, QMessageBox::Yes}, {Prompts::Button::YesToAll, QMessageBox::YesToAll},
    {Prompts::Button::No, QMessageBox::No},   {Prompts::Button::NoToAll, QMessageBox::NoToAll},
    {Prompts::Button::Ok, QMessageBox::Ok},   {Prompts::Button::Cancel, QMessageBox::Cancel},
};

// QFileDialog with the options the program uses everywhere.
void prepare(QFileDialog &d, const Prompts::FileDialog &o)
{
    d.setWindowTitle(o.title);
    // An empty filter or start folder leaves the dialog's own choice in place.
    if (!o.filter.isEmpty())
        d.setNameFilter(o.filter);
    // Appended by the dialog when the typed name has no extension.
    d.setDefaultSuffix(o.defaultExtension);
    if (!o.startFolder.isEmpty())
        d.setDirectory(o.startFolder);
    d.setOption(QFileDialog::ReadOnly, false);
}

// A font dialog with a colour button: the font and its colour in one step.
class FontAndColorDialog : public QDialog {
public:
    FontAndColorDialog(QWidget *parent, const QFont &font, const QColor &color)
        : QDialog(parent), m_color(color)
    {
        setWindowTitle(QCoreApplication::translate("QtPrompts", "Font"));
        m_fonts = new QFontDialog(font, this);
        // The inner dialog's buttons are left out because the pair below confirms font and colour
        // together. A native font dialog could not be embedded as a child widget.
        m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        // A QDialog is a window of its own by default; this flag makes it an ordinary child that
        // the layout can place.
        m_fonts->setWindowFlags(Qt::Widget);

        auto *colorButton = new QPushButton(QCoreApplication::translate("QtPrompts", "Color..."), this);
        m_swatch = new QLabel(this);
        m_swatch->setFixedSize(48, 20);
        m_swatch->setFrameShape(QFrame::Box);
        // The swatch must exist by now, as showColor() styles it.
        showColor();
        connect(colorButton, &QPushButton::clicked, this, [this] {
            const QColor c =
                QColorDialog::getColor(m_color, this, QCoreApplication::translate("QtPrompts", "Color"));
            // A cancelled colour dialog returns an invalid colour, and the earlier choice then
            // stays.
            if (c.isValid()) {
                m_color = c;
                showColor();
            }
        });

        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto *colorRow = new QHBoxLayout;
        colorRow->addWidget(colorButton);
        colorRow->addWidget(m_swatch);
        colorRow->addStretch();
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_fonts);
        layout->addLayout(colorRow);
        layout->addWidget(buttons);
    }

    QFont font() const { return m_fonts->currentFont(); }
    QColor color() const { return m_color; }

private:
    // name() writes the colour as #rrggbb without its alpha, so the swatch is drawn opaque
    // whatever m_color holds.
    void showColor() { m_swatch->setStyleSheet(QStringLiteral("background-color: %1").arg(m_color.name())); }

    QFontDialog *m_fonts;
    QLabel *m_swatch;
    QColor m_color;
};
}  // namespace

Prompts::Button QtPrompts::messageBox(QObject *owner, const QString &title, const QString &text, Icon icon,
                                      Buttons buttons, Button defaultButton)
{
    QMessageBox box(toQt(icon), title, text, QMessageBox::NoButton, ownerWidget(owner));
    for (const ButtonMap &b : kButtons) {
        if (buttons.testFlag(b.ours))
            box.addButton(b.qt);
        // The default takes effect only if that button is among those shown.
        if (b.ours == defaultButton && buttons.testFlag(b.ours))
            box.setDefaultButton(b.qt);
    }
    // Esc and the close button then mean Cancel. Without a Cancel button Qt picks the escape
    // button itself: in a box with Yes and No it is No.
    if (buttons.testFlag(Button::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // If no button was pressed this gives NoButton, which the table does not hold, and the last
    // line then answers Cancel or None.
    const auto pressed = box.standardButton(box.clickedButton());
    for (const ButtonMap &b : kButtons) {
        if (b.qt == pressed)
            return b.ours;
    }
    return buttons.testFlag(Button::Cancel) ? Button::Cancel : Button::None;
}

QStringList QtPrompts::openFiles(QObject *owner, const FileDialog &dialog, bool multiple)
{
    QFileDialog d(ownerWidget(owner));
    prepare(d, dialog);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (d.exec() != QDialog::Accepted)
        return {};
    return d.selectedFiles();
}

QString QtPrompts::saveFile(QObject *owner, const FileDialog &dialog, bool confirmOverwrite)
{
    QFileDialog d(ownerWidget(owner));
    prepare(d, dialog);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    // The option is worded as a negative, hence the inversion.
    d.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().constFirst();
}

QString QtPrompts::chooseFolder(QObject *owner, const QString &title, const QString &startFolder)
{
    FolderDialog d(ownerWidget(owner), title, startFolder);
    // The empty check guards constFirst(), which needs at least one entry. Callers take an empty
    // string as cancelled; ProcessCommand's folder loop ends on it.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().constFirst();
}

std::optional<QString> QtPrompts::askText(QObject *owner, const QString &title, const QString &label,
                                          const QString &text)
{
    // The flag tells a confirmed empty text from a cancelled dialog, which the returned string
    // alone could not.
    bool ok = false;
    const QString answer =
        QInputDialog::getText(ownerWidget(owner), title, label, QLineEdit::Normal, text, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

std::optional<Prompts::FontChoice> QtPrompts::chooseFont(QObject *owner, const QFont &font,
                                                         const QColor &color)
{
    FontAndColorDialog d(ownerWidget(owner), font, color);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return FontChoice{d.font(), d.color()};
}

bool QtPrompts::shellOpen(QObject *, const QString &pathOrUrl)
{
    // An existing file wins over reading the text as a URL. fromLocalFile() also keeps a name like
    // "shot#1.png" whole, where a parsed URL would cut it at the "#".
    const QUrl url = QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl) : QUrl(pathOrUrl);
    return QDesktopServices::openUrl(url);
}

void QtPrompts::showManual(QObject *owner, const QString &path)
{
    // "file:///.../Zephrane.html#resize" or a plain path.
    const QUrl given = path.startsWith(QLatin1String("file:")) ? QUrl(path) : QUrl::fromLocalFile(path);
    // toLocalFile() leaves the fragment out, so this is the bare file, while given.fragment()
    // still names the section.
    const QFileInfo file(given.toLocalFile());
    // Not modal: the manual may stay open beside the work it explains.
    auto *window = new QDialog(ownerWidget(owner), Qt::Window);
    // show() returns at once and no pointer to the window is kept, so the window has to free
    // itself when closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QCoreApplication::translate("QtPrompts", "Zephrane Help"));
    auto *browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("manualBrowser"));
    browser->setOpenExternalLinks(true);
    browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Goes with the 760 given to manualForViewer() below: a picture of the greatest width still
    // fits, which matters because the horizontal scroll bar is off.
    window->resize(820, 620);
    QFile html(file.absoluteFilePath());
    if (html.open(QIODevice::ReadOnly)) {
        // The page is passed as text, so the browser must be told the folder from which relative
        // pictures and links are to be found.
        browser->setSearchPaths({file.absolutePath()});
        browser->document()->setBaseUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
        // The page's own style is for web browsers; here the colours come from
        // the palette, and pictures are no wider than the window.
        browser->setHtml(
            manualForViewer(QString::fromUtf8(html.readAll()), file.absolutePath(), browser->palette(), 760));
        if (!given.fragment().isEmpty())
            browser->scrollToAnchor(given.fragment());
    } else {
        // If the file cannot be opened, the browser is given the address itself and the page is
        // not adapted.
        browser->setSource(given);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    // The Close button has the reject role, so it arrives as rejected; close() is what sets off
    // WA_DeleteOnClose.
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    window->show();
    // Once laid out, so the section lands at the top.
    if (!given.fragment().isEmpty())
        QTimer::singleShot(0, browser,
                           [browser, anchor = given.fragment()] { browser->scrollToAnchor(anchor); });
}

// Works on its own copy of the page in a fixed order: the old style goes before the new sheet is
// put in, or the removal would take the new one as well. The picture pass comes last, because it
// copies the otherwise finished text into a new string.
QString manualForViewer(QString html, const QString &folder, const QPalette &palette, int maxImageWidth)
{
    static const QRegularExpression style(QStringLiteral("<style[^>]*>.*</style>"),
                                          QRegularExpression::DotMatchesEverythingOption |
                                              QRegularExpression::CaseInsensitiveOption);
    html.remove(style);
    const QString text = palette.color(QPalette::Text).name();
    const QString base = palette.color(QPalette::Base).name();
    const QString mid = palette.color(QPalette::Mid).name();
    const QString link = palette.color(QPalette::Link).name();
    // The colours follow the palette, so the page also fits a dark theme. A single arg() call
    // fills the places, including %1 and %2, which occur twice.
    const QString sheet =
        QStringLiteral("<style>body { color: %1; background: %2; } "
                       "header, header h1, header p, h1, h2, h3 { color: %1; background: %2; } "
                       "a { color: %3; } th, td { border: 1px solid %4; padding: 3px; } "
                       "pre, code, kbd { font-family: monospace; }</style>")
            .arg(text, base, link, mid);
    // A page without a closing head tag gets no sheet.
    html.replace(QRegularExpression(QStringLiteral("</head>"), QRegularExpression::CaseInsensitiveOption),
                 sheet + QStringLiteral("</head>"));
    // Qt's rich text knows no figures: a picture outside a block of its own
    // joins the heading before it and is drawn blank.
    static const QRegularExpression figure(QStringLiteral("<(/?)(figure|figcaption)\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The first capture keeps the slash, so "<figure class="x">" becomes "<div>" and
    // "</figcaption>" becomes "</div>"; attributes are dropped.
    html.replace(figure, QStringLiteral("<\\1div>"));
    // Pictures wider than the window are shown smaller, in proportion.
    static const QRegularExpression image(QStringLiteral("<img\\s[^>]*src=\"([^\"]+)\"[^>]*>"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype from = 0;
    // "from" marks how far the page has been copied: the text up to each picture is taken as it
    // is, then its tag. The html string must not change inside the loop, because the match
    // positions refer to it.
    for (const QRegularExpressionMatch &m : image.globalMatch(html)) {
        out += html.mid(from, m.capturedStart() - from);
        QString tag = m.captured(0);
        // A picture that cannot be read has an invalid size with a width of -1, which is below the
        // limit, so its tag stays as written.
        const QSize size = QImageReader(QDir(folder).filePath(m.captured(1))).size();
        if (size.width() > maxImageWidth) {
            static const QRegularExpression dimensions(QStringLiteral("\\s(width|height)=\"[^\"]*\""));
            // Sizes already in the tag are removed first, so that it does not end up with two of
            // each.
            tag.remove(dimensions);
            // Position 4 is just behind "<img". With a limit of 760, a picture of 1520 by 900 gets
            // width 760 and height 900 * 760 / 1520 = 450.
            tag.insert(4, QStringLiteral(" width=\"%1\" height=\"%2\"")
                              .arg(maxImageWidth)
                              .arg(size.height() * maxImageWidth / size.width()));
        }
        out += tag;
        from = m.capturedEnd();
    }
    // Adds what follows the last picture; in a page without pictures "from" is still 0 and the
    // whole text is returned.
    return out + html.mid(from);
}

bool QtPrompts::shellProperties(QObject *, const QString &path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus there is no file manager to ask, and the caller learns that from the
    // false.
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItemProperties"));
    // The call takes a list of URIs, so a single file goes as a list of one. The path is made
    // absolute first, because the file manager does not share this program's current folder.
    call << QStringList{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString()} << QString();
    // Blocks the calling thread for at most 5 seconds. A timeout or an error comes back as another
    // message type and so gives false.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}
