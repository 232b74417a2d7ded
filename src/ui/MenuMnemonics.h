#pragma once

#include <QChar>
#include <QList>
#include <QSet>
#include <QStringList>

class QMenu;
class QWidget;

// Gives every item of the menu that has no mnemonic yet one of its own: the
// first letter of a word that no other item uses, else any unused letter.
void assignMnemonics(QMenu *menu);

// The texts, each without a mnemonic given one that neither `taken` nor
// another text uses where the letters suffice.
QStringList withMnemonics(const QStringList &texts, const QSet<QChar> &taken = {});

// The same for the buttons and labels (a label's mnemonic focuses its buddy)
// among `controls`; other widgets are passed by.
void assignMnemonics(const QList<QWidget *> &controls, const QSet<QChar> &taken);
// The mnemonics the buttons and labels among `controls` have.
QSet<QChar> mnemonicsOf(const QList<QWidget *> &controls);

// The mnemonic letter of a text ("Add &images" -> 'i'), or a null char.
QChar mnemonicOf(const QString &text);
