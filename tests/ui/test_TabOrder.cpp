// Tab reaches every control of every dialog, the button strip included, and
// comes back to where it started.
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/ScriptedPrompts.h"
#include "ui/ConvertDialog.h"
#include "ui/EffectsDialog.h"
#include "ui/RenameDialog.h"
#include "ui/ResizeDialog.h"
#include "ui/TaskPickerDialog.h"
#include "ui/WatermarkDialog.h"

#include <QApplication>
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

private:
    ScriptedPrompts prompts;
    TaskSettings settings;
    TaskListModel tasks;
};

void TestTabOrder::everyDialogCyclesThroughAllItsControls_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("cycle");
    const QStringList strip{"okButton", "cancelButton", "helpButton"};
    // The tab bar first: it has the focus when a task dialog opens.
    // Radio buttons of the unchosen modes and their disabled fields are passed by.
    QTest::newRow("resize") << "resize"
                            << QStringList{"pages", "percentRadio", "percentEdit", "percentPresetButton",
                                           "shrinkOnlyCheck"} +
                                   strip;
    QTest::newRow("watermark") << "watermark"
                               << QStringList{"pages",           "imagePathEdit",
                                              "browseButton",    "imagePositionCombo",
                                              "opacityEdit",     "imageMarginXEdit",
                                              "imageMarginYEdit"} +
                                      strip;
    QTest::newRow("convert")
        << "convert"
        << QStringList{"pages",       "formatCombo",   "colorSpaceCombo",     "dctCombo",
                       "qualityEdit", "smoothingEdit", "optimizeCodingCheck", "progressiveCheck",
                       "toSrgbCheck", "targetSizeEdit"} +
               strip;
    QTest::newRow("rename") << "rename"
                            << QStringList{"pages", "nameEdit", "nameTokensButton", "prefixCheck",
                                           "keepCaseRadio"} +
                                   strip;
    QTest::newRow("effects") << "effects" << QStringList{"pages", "rotate90Radio"} + strip;
    // "Add" is disabled until a task is chosen, so Tab passes it by.
    QTest::newRow("picker") << "picker" << QStringList{"taskList", "closeButton"};
}

void TestTabOrder::everyDialogCyclesThroughAllItsControls()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, cycle);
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
    const QStringList seen = tabCycle(w.get());
    qInfo("%s: %s", qPrintable(dialog), qPrintable(seen.join(QLatin1String(", "))));
    QCOMPARE(seen, cycle);
}

QTEST_MAIN(TestTabOrder)
#include "test_TabOrder.moc"
