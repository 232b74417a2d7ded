#pragma once

#include <QChar>

class QMenu;
class QString;

// Gives every item of the menu that has no mnemonic yet one of its own: the
// first letter of a word that no other item uses, else any unused letter.
void assignMnemonics(QMenu *menu);

// The mnemonic letter of a text ("Add &images" -> 'i'), or a null char.
QChar mnemonicOf(const QString &text);
