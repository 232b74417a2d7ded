#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QPushButton;
class QWidget;

// A button whose menu lists the text tokens ({date}, {camera}, ...); choosing
// one hands it to insert, which puts it at the cursor of the dialog's field;
// moreTokens follow the text tokens (the rename name's counter).
QPushButton *tokenMenuButton(const QString &objectName, QWidget *parent,
                             const std::function<void(const QString &token)> &insert,
                             const QStringList &moreTokens = {});
