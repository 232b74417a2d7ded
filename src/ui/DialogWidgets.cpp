/*
 * Builds labels and lists for dialog pages, and reads a list's selection back.
 */
#include "ui/DialogWidgets.h"

#include <QComboBox>
#include <QLabel>

QLabel *buddyLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

QComboBox *namedComboBox(const QString &name, const QStringList &entries, QWidget *parent)
{
    auto *box = namedWidget<QComboBox>(name, parent);
    box->addItems(entries);
    return box;
}

int comboIndexOr(const QComboBox *box, int fallback)
{
    // Qt reports -1 when nothing is selected; index 0 is a real choice.
    return box->currentIndex() >= 0 ? box->currentIndex() : fallback;
}
