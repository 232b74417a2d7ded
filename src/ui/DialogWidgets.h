#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <utility>

class QComboBox;
class QLabel;
class QWidget;

// Small pieces every task dialog builds its pages from.

// A widget of type T made from `args`, named for tests and accessibility tools.
template <class T, class... Args> T *namedWidget(const QString &name, Args &&...args)
{
    auto *widget = new T(std::forward<Args>(args)...);
    widget->setObjectName(name);
    return widget;
}

// Entries marked with QT_TRANSLATE_NOOP(context, ...), in the program's
// language; built on each call, as the language is chosen after start-up.
template <size_t N> QStringList translatedEntries(const char *context, const char *const (&texts)[N])
{
    QStringList entries;
    for (const char *text : texts)
        entries << QCoreApplication::translate(context, text);
    return entries;
}

// A label whose mnemonic moves the focus to `buddy`.
QLabel *buddyLabel(const QString &text, QWidget *buddy, QWidget *parent);

// A named drop-down list with its entries.
QComboBox *namedComboBox(const QString &name, const QStringList &entries, QWidget *parent);

// The selected entry's index, or `fallback` when none is selected (a stored
// value outside the list is then kept as it was).
int comboIndexOr(const QComboBox *box, int fallback);
