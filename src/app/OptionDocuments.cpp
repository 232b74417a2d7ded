/*
 * Renders the option table as the --help text, a manual page and completion scripts for bash and
 * zsh, and lists the MIME types of the recognised file extensions. The four option texts each walk
 * the same table, so a change to an entry reaches all of them, while escaping and layout are done
 * separately for each format. generatedFile() maps a kind to its builder and returns the text;
 * nothing is written to disk here.
 */
#include "app/OptionDocuments.h"

#include "Version.h"
#include "app/OptionTable.h"
#include "collection/RecognisedExtensions.h"

#include <QCoreApplication>
#include <QMimeDatabase>

namespace {
constexpr int kWidth = 79;
constexpr int kHelpColumn = 25;

// Text in lines of at most kWidth columns, each indented; with `used`, the
// first line goes on after that many columns already written.
QString wrapped(const QString &text, int indent, int used = -1)
{
    const QString pad(indent, QLatin1Char(' '));
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Only the first line can start after `used` columns. With 25 columns taken, 79 - 25
        // leaves 54 for the text.
        const int room = kWidth - (lines.isEmpty() && used >= 0 ? used : indent);
        // The 1 is the blank before the word. A word longer than the room is not cut: on an empty
        // line this test is skipped and the word runs over.
        if (!line.isEmpty() && line.size() + 1 + word.size() > room) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    lines << line;
    // The first line gets no padding when it continues a line already begun; later lines are
    // padded through the separator.
    return (used >= 0 ? QString() : pad) + lines.join(QLatin1Char('\n') + pad) + QLatin1Char('\n');
}

// Text for roff: backslashes and hyphens escaped, no line starting as a request.
QString roff(const QString &text)
{
    QString out = text;
    // Backslashes go first. After the hyphens, this step would also catch the backslash of each
    // new "\-" and spoil it.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    out.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // A line that begins with a dot or an apostrophe is a request to roff; "\&" prints nothing and
    // moves that character off the start. Just the start of the text is looked at, so pass one
    // line at a time.
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

QString longName(const OptionEntry &o)
{
    return QStringLiteral("--") + QLatin1String(o.name);
}

// The option's help up to its first full stop or semicolon: a shell's hint.
QString shortHelp(const OptionEntry &o)
{
    QString text = QString::fromLatin1(o.help);
    // It also cuts at an opening bracket. Each cut works on what the last one left, so the text
    // ends at the earliest mark: "Write it (once); then stop" becomes "Write it". A mark at
    // position 0 is passed over so the hint does not become empty.
    for (const QString &end : {QStringLiteral("; "), QStringLiteral(". "), QStringLiteral(" (")}) {
        const qsizetype at = text.indexOf(end);
        if (at > 0)
            text.truncate(at);
    }
    return text;
}

// A word list for a shell, in single quotes.
QString shellWords(const QStringList &words)
{
    // The words are not escaped, so they must contain neither blanks nor single quotes.
    return QLatin1Char('\'') + words.join(QLatin1Char(' ')) + QLatin1Char('\'');
}
}  // namespace

QString usageText()
{
    const UsageTexts t = usageTexts();
    QString out = QCoreApplication::translate("CommandLine", "Usage:") + QStringLiteral("\n  ") +
                  t.desktopSynopsis + QLatin1Char('\n') + wrapped(t.desktopDescription, 6) +
                  QStringLiteral("  ") + t.batchSynopsis + QLatin1Char('\n') + wrapped(t.batchDescription, 6);
    // The empty optional differs from every group, so the first entry gets a heading too. Entries
    // of one group have to be adjacent in the table, or its heading is printed again.
    std::optional<OptionGroup> group;
    for (const OptionEntry &o : optionTable()) {
        if (o.group != group) {
            group = o.group;
            out += QStringLiteral("\n  ") + optionGroupTitle(o.group) + QStringLiteral(":\n");
        }
        const QString synopsis = QStringLiteral("    ") + optionSynopsis(o);
        // At least two blanks must separate synopsis and help. With the 4 columns of indent
        // counted, 23 characters still share the line with the help; 24 push it to the next line.
        if (synopsis.size() + 2 > kHelpColumn)
            out += synopsis + QLatin1Char('\n') + wrapped(optionHelp(o), kHelpColumn);
        else
            out += synopsis.leftJustified(kHelpColumn) + wrapped(optionHelp(o), kHelpColumn, kHelpColumn);
    }
    out += QStringLiteral("\n  ") + t.exitStatus + QStringLiteral("\n\n  ") +
           QCoreApplication::translate("CommandLine", "Examples:") + QLatin1Char('\n');
    for (const QString &line : t.examples)
        out += QStringLiteral("    ") + line + QLatin1Char('\n');
    return out;
}

QString manPage()
{
    const UsageTexts t = usageTexts();
    QString out;
    out += QStringLiteral(".\\\" Written by zephrane --generate-file man from its option table.\n");
    out += QStringLiteral(".TH ZEPHRANE 1 \"\" \"Zephrane %1\" \"User Commands\"\n")
               .arg(QLatin1String(ZEPHRANE_VERSION));
    out += QStringLiteral(".SH NAME\nzephrane \\- batch image processor\n");
    // The synopsis is roff already, so its hyphens are escaped by hand; text from usageTexts()
    // goes through roff().
    out += QStringLiteral(".SH SYNOPSIS\n.B zephrane\n.RI [ PATH ...]\n.br\n"
                          ".B zephrane \\-\\-batch\n.RI [ TASKFILE ]\n.B \\-\\-output\n.I DIR\n"
                          ".RI [ options ]\n.IR PATH ...\n");
    out += QStringLiteral(".SH DESCRIPTION\n") + roff(t.desktopDescription) + QStringLiteral("\n.PP\n") +
           roff(t.batchDescription) + QLatin1Char('\n');
    out += QStringLiteral(".SH OPTIONS\n");
    std::optional<OptionGroup> group;
    for (const OptionEntry &o : optionTable()) {
        if (o.group != group) {
            group = o.group;
            out += QStringLiteral(".SS \"") + roff(optionGroupTitle(o.group)) + QStringLiteral("\"\n");
        }
        // The synopsis with the names in bold and the value in italics.
        QString head = QStringLiteral("\\fB") + roff(longName(o)) + QStringLiteral("\\fR");
        // An option without a value name shows its allowed words instead, joined by bars; with
        // neither, no value is printed.
        QString value = QLatin1String(o.valueName);
        if (value.isEmpty())
            value = optionValueWords(o).join(QLatin1Char('|'));
        if (!value.isEmpty()) {
            const QString v = QStringLiteral("\\fI") + roff(value) + QStringLiteral("\\fR");
            // A required value follows after a blank, an optional task file as " [V]" because it
            // may be a word of its own, and other optional values as "[=V]" because they need the
            // equals sign.
            if (!o.optionalValue)
                head += QLatin1Char(' ') + v;
            else if (o.values == OptionValues::TaskFile)
                head += QStringLiteral(" [") + v + QLatin1Char(']');
            else
                head += QStringLiteral("[=") + v + QLatin1Char(']');
        }
        if (o.shortName)
            head += QStringLiteral(", \\fB\\-") + QLatin1Char(o.shortName) + QStringLiteral("\\fR");
        out += QStringLiteral(".TP\n") + head + QLatin1Char('\n') + roff(optionHelp(o)) + QLatin1Char('\n');
    }
    out += QStringLiteral(".SH \"EXIT STATUS\"\n") + roff(t.exitStatus) + QLatin1Char('\n');
    // Between .nf and .fi roff does not fill lines, which keeps each example on its own line.
    out += QStringLiteral(".SH EXAMPLES\n.nf\n");
    for (const QString &line : t.examples)
        out += roff(line) + QLatin1Char('\n');
    out += QStringLiteral(".fi\n");
    out += QStringLiteral(
        ".SH FILES\n.TP\n.I ~/.config/Orvendale/Zephrane/zephrane.ini\n"
        "the settings of the desktop program (below \\fB$XDG_CONFIG_HOME\\fR when that is set)\n");
    out += QStringLiteral(".SH \"SEE ALSO\"\nThe user's manual, Zephrane.html beside the program, "
                          "opened by Help > Help (F1).\n");
    return out;
}

QString bashCompletion()
{
    QStringList options, freeValues, caseLines;
    for (const OptionEntry &o : optionTable()) {
        const QString name = longName(o);
        options << name;
        // Such an option is offered both bare and with '=', since it is valid without its value.
        if (o.optionalValue && o.values != OptionValues::TaskFile)
            options << name + QLatin1Char('=');
        if (o.shortName)
            options << QStringLiteral("-") + QLatin1Char(o.shortName);
        const QStringList words = optionValueWords(o);
        // An optional value only follows an '='.
        const QString pattern = o.optionalValue && o.values != OptionValues::TaskFile
                                    ? name + QStringLiteral("=")
                                    : name + QStringLiteral("|") + name + QStringLiteral("=");
        // A fixed word list wins over the kind of value. Options that take no value match no
        // branch and get no case line.
        if (!words.isEmpty())
            caseLines << QStringLiteral("        %1) words=%2 ;;").arg(pattern, shellWords(words));
        else if (o.values == OptionValues::Folder)
            caseLines << QStringLiteral(
                             "        %1) COMPREPLY=($(compgen -d -P \"$pfx\" -- \"$cur\")); return ;;")
                             .arg(pattern);
        else if (o.values == OptionValues::File)
            caseLines << QStringLiteral("        %1) COMPREPLY=($(compgen -f -P \"$pfx\" -- \"$cur\")); return ;;")
                             .arg(pattern);
        else if (o.values == OptionValues::TaskFile)
            caseLines << QStringLiteral(
                             "        %1) [[ $cur == -* ]] || { COMPREPLY=($(compgen -f -X '!*.ztf' -P "
                             "\"$pfx\" -- \"$cur\") $(compgen -d -P \"$pfx\" -- \"$cur\")); return; } ;;")
                             .arg(pattern);
        else if (o.values == OptionValues::Free)
            freeValues << pattern;
    }
    // The script first brings the spellings of a value to one form. A whole "--a=b" gives prev
    // "--a=", pfx "--a=" and cur "b". Where bash splits at '=', either cur is the sign itself,
    // which is added to prev, or prev is the sign and the name is taken from two words back. That
    // is why the case patterns include a form ending in '='. The prefix is set for the whole word
    // alone, since there the completion replaces the option name as well.
    QString out = QStringLiteral(
        "# bash completion for zephrane; written by zephrane --generate-file bash from its option table\n"
        "_zephrane()\n"
        "{\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev= pfx= words=\n"
        "    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
        "    # An --option=value word, whole or split at the '=' (COMP_WORDBREAKS).\n"
        "    if [[ $cur == --*=* ]]; then\n"
        "        prev=${cur%%=*}= pfx=${cur%%=*}= cur=${cur#*=}\n"
        "    elif [[ $cur == = ]]; then\n"
        "        prev+== cur=\n"
        "    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then\n"
        "        prev=${COMP_WORDS[COMP_CWORD - 2]}=\n"
        "    fi\n"
        "    case $prev in\n");
    out += caseLines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    // Options with a free value share one case that returns without suggestions, so file names are
    // not offered for them. At least one such option has to exist, because an empty pattern is not
    // valid shell.
    out += QStringLiteral("        %1) return ;;\n").arg(freeValues.join(QLatin1Char('|')));
    // After the case, a word list found there is used first, then option names for a word starting
    // with a dash, then files. When the sole match ends in '=', the trailing blank is turned off
    // so that the value can follow directly.
    out +=
        QStringLiteral(
            "    esac\n"
            "    if [[ -n $words ]]; then\n"
            "        COMPREPLY=($(compgen -W \"$words\" -P \"$pfx\" -- \"$cur\"))\n"
            "        return\n"
            "    fi\n"
            "    if [[ $cur == -* ]]; then\n"
            "        COMPREPLY=($(compgen -W %1 -- \"$cur\"))\n"
            "        [[ ${#COMPREPLY[@]} == 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null\n"
            "        return\n"
            "    fi\n"
            "    # Images and folders.\n"
            "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
            "}\n"
            "complete -o filenames -F _zephrane zephrane\n")
            .arg(shellWords(options));
    return out;
}

QString zshCompletion()
{
    const auto quoted = [](QString text) {
        // The backslash is doubled before the others add their own. The single quote comes last
        // because its "'\''" closes the string, adds an escaped quote and reopens it, and that
        // backslash must stay single.
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        text.replace(QLatin1Char('['), QStringLiteral("\\["));
        text.replace(QLatin1Char(']'), QStringLiteral("\\]"));
        text.replace(QLatin1Char(':'), QStringLiteral("\\:"));
        text.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
        return text;
    };
    QString out =
        QStringLiteral("#compdef zephrane\n"
                       "# zsh completion for zephrane; written by zephrane --generate-file zsh from its "
                       "option table\n"
                       "_arguments -s -S \\\n");
    for (const OptionEntry &o : optionTable()) {
        const QString name = longName(o);
        QString argument;
        // Both branches leave a single quote open, which the end of the loop closes. With a short
        // name the braces stand outside the quotes, so the shell expands them into one
        // specification for each spelling, and the list in brackets stops zsh from offering one
        // after the other was used.
        if (o.shortName) {
            const QString s = QStringLiteral("-") + QLatin1Char(o.shortName);
            argument = QStringLiteral("'(%1 %2)'{%1,%2}'").arg(s, name);
        } else {
            argument = QLatin1Char('\'') + name;
        }
        // To _arguments, "=-" means the value must follow the equals sign in the same word, while
        // "=" also accepts it as the next word.
        if (o.values != OptionValues::None)
            argument += o.optionalValue && o.values != OptionValues::TaskFile ? QStringLiteral("=-")
                                                                              : QStringLiteral("=");
        argument += QLatin1Char('[') + quoted(shortHelp(o)) + QLatin1Char(']');
        const QString valueName = QLatin1String(o.name);
        // Two colons mark the value as optional, one as required. The option's own name serves as
        // the message zsh shows for it.
        const QString colon = o.optionalValue ? QStringLiteral("::") : QStringLiteral(":");
        const QStringList words = optionValueWords(o);
        if (!words.isEmpty())
            argument +=
                colon + valueName + QStringLiteral(":(") + words.join(QLatin1Char(' ')) + QLatin1Char(')');
        else if (o.values == OptionValues::Folder)
            argument += colon + valueName + QStringLiteral(":_files -/");
        else if (o.values == OptionValues::File)
            argument += colon + valueName + QStringLiteral(":_files");
        else if (o.values == OptionValues::TaskFile)
            argument += colon + valueName + QStringLiteral(":_files -g \"*.ztf\"");
        else if (o.values == OptionValues::Free)
            argument += colon + valueName + QStringLiteral(": ");
        // Closes the quote opened above and continues the command on the next line. The line for
        // the file arguments has no backslash, so it has to stay last.
        out += QStringLiteral("  ") + argument + QStringLiteral("' \\\n");
    }
    out += QStringLiteral("  '*:image file or folder:_files'\n");
    return out;
}

QStringList readMimeTypes()
{
    const QMimeDatabase db;
    QStringList types;
    for (const QString &ext : recognisedExtensions()) {
        // The lookup goes by the name "x.EXT" alone and needs no such file. One extension can have
        // several types, and several extensions can share one, hence the test for duplicates. The
        // default type stands for unknown data and is left out.
        for (const QMimeType &type : db.mimeTypesForFileName(QStringLiteral("x.") + ext)) {
            if (!type.isDefault() && !types.contains(type.name()))
                types << type.name();
        }
    }
    return types;
}

// These names have to match the ones generatedFile() compares against; a kind missing there yields
// no text.
QStringList generatedFileKinds()
{
    return {QStringLiteral("man"), QStringLiteral("bash"), QStringLiteral("zsh"),
            QStringLiteral("mime-types")};
}

std::optional<QString> generatedFile(const QString &kind)
{
    if (kind == QLatin1String("man"))
        return manPage();
    if (kind == QLatin1String("bash"))
        return bashCompletion();
    if (kind == QLatin1String("zsh"))
        return zshCompletion();
    // Every type ends with a semicolon, the last one included.
    if (kind == QLatin1String("mime-types"))
        return readMimeTypes().join(QLatin1Char(';')) + QLatin1Char(';');
    return std::nullopt;
}
