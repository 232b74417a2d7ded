#pragma once

#include "model/TaskParameters.h"
#include "ui/DialogWidgets.h"

#include <QDialog>

class NumericField;
class Prompts;
class QPushButton;
class QTabWidget;

// The frame shared by the task dialogs: a page control above a bottom strip
// with "OK" (the default button), "Cancel" (Esc) and "Help". The dialog is
// modal, of fixed size (given at 96 dpi, scaled to the screen) and centred on
// its owner. Nothing is stored unless OK's confirm() says so.
class TaskDialog : public QDialog {
    Q_OBJECT
public:
    TaskDialog(const QString &caption, Prompts &prompts, QWidget *owner);

    QTabWidget *pages() const { return m_pages; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *helpButton() const { return m_help; }

protected:
    void showEvent(QShowEvent *event) override;

    // Stores the controls into the settings and replaces the task row; false
    // keeps the dialog open.
    virtual bool confirm() = 0;

    // A new tab of the page control, named and captioned.
    QWidget *addPage(const QString &name, const QString &caption);
    NumericField *numericField(const QString &editName, const QString &fieldName, IntRange range,
                               bool leaveHandler, QWidget *parent);
    Prompts &prompts() const { return m_prompts; }

public:
    // The manual's section that Help opens at (a task keyword).
    void setHelpSection(const QString &section) { m_helpSection = section; }

protected:
private:
    void confirmAndClose();
    void showHelp();

    void giveFieldsMnemonics();
    // The controls of a page that Tab stops at, in the page's order.
    static QList<QWidget *> tabStopsOf(QWidget *page);
    Prompts &m_prompts;
    QString m_helpSection;
    bool m_tabOrderDone = false;
    QTabWidget *m_pages;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_help;
};

// The factor from 96 dpi to the density of the screen that shows `widget`.
double screenScale(const QWidget *widget);
// A size given at 96 dpi, scaled for `widget`'s screen.
QSize scaledSize(const QWidget *widget, int width, int height);
