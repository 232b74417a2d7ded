/*
 * Builds a push button with a drop-down menu in which each action passes its own token text to the
 * caller's callback.
 */
#include "ui/TokenMenuButton.h"

#include "engine/TextTokens.h"
#include "support/Translation.h"

#include <QMenu>
#include <QPushButton>

QPushButton *tokenMenuButton(const QString &objectName, QWidget *parent,
                             const std::function<void(const QString &token)> &insert,
                             const QStringList &moreTokens)
{
    auto *button = new QPushButton(translated(Texts::InsertToken), parent);
    button->setObjectName(objectName);
    // Otherwise Enter in a dialog could press this button.
    button->setAutoDefault(false);
    auto *menu = new QMenu(button);
    menu->setObjectName(objectName + QStringLiteral("Menu"));
    for (const QString &name : textTokenNames()) {
        const QString token = QLatin1Char('{') + name + QLatin1Char('}');
        // Both are captured by value, since the references end with this function; the connections
        // end with the button.
        menu->addAction(token, button, [insert, token] { insert(token); });
    }
    if (!moreTokens.isEmpty())
        menu->addSeparator();
    for (const QString &token : moreTokens)
        menu->addAction(token, button, [insert, token] { insert(token); });
    button->setMenu(menu);
    return button;
}
