#pragma once

#include <QString>

#include <functional>

class QPushButton;
class QWidget;

// A button whose menu lists the text tokens ({date}, {camera}, ...); choosing
// one hands it to insert, which puts it at the cursor of the dialog's field.
QPushButton *tokenMenuButton(const QString &objectName, QWidget *parent,
                             const std::function<void(const QString &token)> &insert);
