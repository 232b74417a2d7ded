// Tab reaches every control of every dialog, the button strip included, and
// comes back to where it started; every field can be reached by its letter.
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/ScriptedPrompts.h"
#include "ui/ConvertDialog.h"
#include "ui/EffectsDialog.h"
#include "ui/MenuMnemonics.h"
#include "ui/RenameDialog.h"
#include "ui/ResizeDialog.h"
#include "ui/TaskPickerDialog.h"
#include "ui/WatermarkDialog.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {
// The name a person would recognise: a numeric field's box is named by the
// field, a tab bar by its tab widget.
QString focusName(const QWidget *w)
{
    if (!w)
        return QStringLiteral("<none>");
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            return p->objectName();
    }
    return QString::fromLatin1(w->metaObject()->className());
}

// Presses Tab until the focus is back where it started; the names met on
// the way, starting with the first.
QStringList tabCycle(QWidget *dialog)
{
    dialog->show();
    QApplication::setActiveWindow(dialog);
    if (!QTest::qWaitForWindowActive(dialog))
        return {QStringLiteral("<not active>")};
    QWidget *start = QApplication::focusWidget();
    QStringList names{focusName(start)};
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (now == start)
            return names;
        names << focusName(now);
    }
    names << QStringLiteral("<no way back>");
    return names;
}
}  // namespace

class TestTabOrder : public QObject {
    Q_OBJECT
private slots:
    void everyDialogCyclesThroughAllItsControls_data();
    void everyDialogCyclesThroughAllItsControls();
    void everyFieldHasAMnemonic_data();
    void everyFieldHasAMnemonic();

private:
    std::unique_ptr<QWidget> makeDialog(const QString &dialog);
    ScriptedPrompts prompts;
    TaskSettings settings;
    TaskListModel tasks;
};

void TestTabOrder::everyDialogCyclesThroughAllItsControls_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("cycle");
    // The page's first control has the focus when a task dialog opens, so
    // typing goes straight into it; the tab bar comes after the buttons.
    const QStringList strip{"okButton", "cancelButton", "helpButton", "pages"};
    // Radio buttons of the unchosen modes and their disabled fields are passed by.
    QTest::newRow("resize") << "resize"
                            << QStringList{"percentRadio", "percentEdit", "percentPresetButton",
                                           "shrinkOnlyCheck"} +
                                   strip;
    QTest::newRow("watermark") << "watermark"
                               << QStringList{"imagePathEdit", "browseButton",     "imagePositionCombo",
                                              "opacityEdit",   "imageMarginXEdit", "imageMarginYEdit"} +
                                      strip;
    QTest::newRow("convert") << "convert"
                             << QStringList{"formatCombo",      "colorSpaceCombo", "dctCombo",
                                            "qualityEdit",      "smoothingEdit",   "optimizeCodingCheck",
                                            "progressiveCheck", "requantizeCheck", "toSrgbCheck",
                                            "targetSizeEdit"} +
                                    strip;
    QTest::newRow("rename") << "rename"
                            << QStringList{"nameEdit", "nameTokensButton", "prefixCheck", "keepCaseRadio"} +
                                   strip;
    QTest::newRow("effects") << "effects" << QStringList{"rotate90Radio"} + strip;
    // "Add" is disabled until a task is chosen, so Tab passes it by.
    QTest::newRow("picker") << "picker" << QStringList{"taskList", "closeButton"};
}

void TestTabOrder::everyDialogCyclesThroughAllItsControls()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, cycle);
    const std::unique_ptr<QWidget> w = makeDialog(dialog);
    const QStringList seen = tabCycle(w.get());
    qInfo("%s: %s", qPrintable(dialog), qPrintable(seen.join(QLatin1String(", "))));
    QCOMPARE(seen, cycle);
}

void TestTabOrder::everyFieldHasAMnemonic_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("effect");
    for (const char *d : {"resize", "watermark", "convert", "rename"})
        QTest::newRow(d) << QString::fromLatin1(d) << 0;
    // The effects dialog shows the fields of one effect at a time.
    for (TaskKind kind : {TaskKind::Rotate, TaskKind::Colorize, TaskKind::Adjustment, TaskKind::Crop,
                          TaskKind::Filter, TaskKind::Round, TaskKind::Contrast})
        QTest::newRow(qPrintable(QStringLiteral("effects %1").arg(int(kind)))) << "effects" << int(kind);
}

void TestTabOrder::everyFieldHasAMnemonic()
{
    QFETCH(QString, dialog);
    QFETCH(int, effect);
    const std::unique_ptr<QWidget> w =
        dialog == "effects"
            ? std::make_unique<EffectsDialog>(settings, tasks, prompts, nullptr, TaskKind(effect))
            : makeDialog(dialog);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // A field is reached through the label that names it as its buddy.
    QSet<const QWidget *> named;
    for (const QLabel *label : w->findChildren<QLabel *>()) {
        if (label->buddy() && !mnemonicOf(label->text()).isNull())
            named.insert(label->buddy());
    }
    const auto isReachable = [&](const QWidget *field) {
        for (const QWidget *p = field; p && p != w.get(); p = p->parentWidget()) {
            if (named.contains(p) || (p->focusProxy() && named.contains(p->focusProxy())))
                return true;
        }
        return false;
    };
    for (QWidget *field : w->findChildren<QWidget *>()) {
        const bool isField =
            qobject_cast<QAbstractSpinBox *>(field) || qobject_cast<QComboBox *>(field) ||
            (qobject_cast<QLineEdit *>(field) && !qobject_cast<QAbstractSpinBox *>(field->parentWidget()) &&
             !qobject_cast<QComboBox *>(field->parentWidget()));
        if (isField && field->isVisibleTo(w.get()))
            QVERIFY2(isReachable(field), qPrintable(focusName(field)));
    }
    // OK, Cancel and Help answer Enter, Esc and F1; a button without letters
    // ("...") has none to give.
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    for (QAbstractButton *button : w->findChildren<QAbstractButton *>()) {
        const QString name = button->objectName();
        if (name == "okButton" || name == "cancelButton" || !button->shortcut().isEmpty() ||
            !button->text().contains(letter) || !button->isVisibleTo(w.get()))
            continue;
        QVERIFY2(!mnemonicOf(button->text()).isNull(), qPrintable(button->text()));
    }
}

std::unique_ptr<QWidget> TestTabOrder::makeDialog(const QString &dialog)
{
    std::unique_ptr<QWidget> w;
    if (dialog == "resize")
        w = std::make_unique<ResizeDialog>(settings, tasks, prompts, nullptr);
    else if (dialog == "watermark")
        w = std::make_unique<WatermarkDialog>(settings, tasks, prompts, nullptr);
    else if (dialog == "convert")
        w = std::make_unique<ConvertDialog>(settings, tasks, prompts, nullptr);
    else if (dialog == "rename")
        w = std::make_unique<RenameDialog>(settings, tasks, prompts, nullptr);
    else if (dialog == "effects")
        w = std::make_unique<EffectsDialog>(settings, tasks, prompts, nullptr, TaskKind::Rotate);
    else if (dialog == "picker")
        w = std::make_unique<TaskPickerDialog>(settings, tasks, prompts, true, nullptr);
    return w;
}

QTEST_MAIN(TestTabOrder)
#include "test_TabOrder.moc"
