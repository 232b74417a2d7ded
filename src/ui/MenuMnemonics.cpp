#include "ui/MenuMnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QSet>

QChar mnemonicOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        ++i;  // "&&" is a literal ampersand
    }
    return {};
}

namespace {
// The letters an item could use, the starts of its words first.
QList<QChar> candidateLetters(const QString &text)
{
    QList<QChar> letters;
    for (int pass = 0; pass < 2; ++pass) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
            const QChar c = text[i].toLower();
            if (text[i].isLetterOrNumber() && (pass == 1 || wordStart) && !letters.contains(c))
                letters << c;
        }
    }
    return letters;
}

// Kuhn's augmenting path: gives item a letter, moving other items to one of
// their other letters where that frees one.
bool claimLetter(int item, const QList<QList<QChar>> &candidates, const QSet<QChar> &taken,
                 QHash<QChar, int> &owner, QSet<QChar> &visited)
{
    for (const QChar c : candidates[item]) {
        if (taken.contains(c) || visited.contains(c))
            continue;
        visited.insert(c);
        if (!owner.contains(c) || claimLetter(owner[c], candidates, taken, owner, visited)) {
            owner[c] = item;
            return true;
        }
    }
    return false;
}

// The position to mark: the letter at a word start if it has one there.
qsizetype positionOf(const QString &text, QChar letter)
{
    qsizetype any = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].toLower() != letter)
            continue;
        if (i == 0 || !text[i - 1].isLetterOrNumber())
            return i;
        if (any < 0)
            any = i;
    }
    return any;
}
}  // namespace

QStringList withMnemonics(const QStringList &texts, const QSet<QChar> &alreadyTaken)
{
    QSet<QChar> taken = alreadyTaken;
    QList<int> items;
    QList<QList<QChar>> candidates;
    for (int i = 0; i < texts.size(); ++i) {
        if (texts[i].isEmpty())
            continue;
        if (const QChar m = mnemonicOf(texts[i]); !m.isNull()) {
            taken.insert(m);
        } else {
            items << i;
            candidates << candidateLetters(texts[i]);
        }
    }
    QHash<QChar, int> owner;
    for (int i = 0; i < items.size(); ++i) {
        QSet<QChar> visited;
        claimLetter(i, candidates, taken, owner, visited);
    }
    QHash<int, QChar> letterOf;
    for (auto it = owner.cbegin(); it != owner.cend(); ++it)
        letterOf[it.value()] = it.key();
    QStringList out = texts;
    for (int i = 0; i < items.size(); ++i) {
        const QString &text = texts[items[i]];
        // More items than letters: the first letter, shared.
        const QChar letter = letterOf.value(i, candidates[i].value(0));
        const qsizetype at = letter.isNull() ? -1 : positionOf(text, letter);
        if (at >= 0)
            out[items[i]] = text.left(at) + QLatin1Char('&') + text.mid(at);
    }
    return out;
}

void assignMnemonics(QMenu *menu)
{
    QList<QAction *> items;
    QStringList texts;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || a->text().isEmpty())
            continue;
        items << a;
        texts << a->text();
    }
    const QStringList marked = withMnemonics(texts);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (marked[i] != texts[i])
            items[i]->setText(marked[i]);
    }
}

void assignMnemonics(const QList<QWidget *> &controls, const QSet<QChar> &taken)
{
    QStringList texts;
    for (QWidget *w : controls) {
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            texts << b->text();
        else if (auto *l = qobject_cast<QLabel *>(w))
            texts << l->text();
        else
            texts << QString();
    }
    const QStringList marked = withMnemonics(texts, taken);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        if (marked[i] == texts[i])
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(controls[i]))
            b->setText(marked[i]);
        else if (auto *l = qobject_cast<QLabel *>(controls[i]))
            l->setText(marked[i]);
    }
}

QSet<QChar> mnemonicsOf(const QList<QWidget *> &controls)
{
    QSet<QChar> letters;
    for (QWidget *w : controls) {
        QChar m;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            m = mnemonicOf(b->text());
        else if (auto *l = qobject_cast<QLabel *>(w))
            m = mnemonicOf(l->text());
        if (!m.isNull())
            letters.insert(m);
    }
    return letters;
}
