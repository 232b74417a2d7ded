// Tab reaches every control of every dialog, the button strip included, and
// comes back to where it started.
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/ScriptedPrompts.h"
#include "ui/unit_Convert.h"
#include "ui/unit_Effects.h"
#include "ui/unit_Rename.h"
#include "ui/unit_Resize.h"
#include "ui/unit_Task.h"
#include "ui/unit_Watermark.h"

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

class TabOrderTest : public QObject {
    Q_OBJECT
private slots:
    void everyDialogCyclesThroughAllItsControls_data();
    void everyDialogCyclesThroughAllItsControls();

private:
    ScriptedPrompts prompts;
    TaskSettings settings;
    TaskListModel tasks;
};

void TabOrderTest::everyDialogCyclesThroughAllItsControls_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("cycle");
    const QStringList strip{"btn_OK", "btn_Cancel", "btn_Help"};
    // The tab bar first: it has the focus when a task dialog opens.
    // Radio buttons of the unchosen modes and their disabled fields are passed by.
    QTest::newRow("resize") << "resize"
                            << QStringList{"PageControl1", "chk_percent", "txt_Percent", "btn_Percent",
                                           "chk_ShrinkOnly"} +
                                   strip;
    QTest::newRow("watermark") << "watermark"
                               << QStringList{"PageControl1", "txt_Image",   "btn_Browse", "cb_Position",
                                              "txt_Opacity",  "txt_MarginX", "txt_MarginY"} +
                                      strip;
    QTest::newRow("convert") << "convert"
                             << QStringList{"PageControl1", "cb_Format",   "cb_ColorSpace", "cb_DCT",
                                            "txt_Quality",  "txt_Smooth",  "chk_Huffman",   "chk_progressive",
                                            "chk_ToSRGB",   "txt_TargetKB"} +
                                    strip;
    QTest::newRow("rename") << "rename"
                            << QStringList{"PageControl1", "txt_Name", "chk_Prefix", "chk_NoChange",
                                           "btn_NameTokens"} +
                                   strip;
    QTest::newRow("effects") << "effects" << QStringList{"PageControl1", "chk_90"} + strip;
    // "Add" is disabled until a task is chosen, so Tab passes it by.
    QTest::newRow("picker") << "picker" << QStringList{"lw_Tasks", "btn_Cancel"};
}

void TabOrderTest::everyDialogCyclesThroughAllItsControls()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, cycle);
    std::unique_ptr<QWidget> w;
    if (dialog == "resize")
        w = std::make_unique<Tfrm_Resize>(settings, tasks, prompts, nullptr);
    else if (dialog == "watermark")
        w = std::make_unique<Tfrm_Watermark>(settings, tasks, prompts, nullptr);
    else if (dialog == "convert")
        w = std::make_unique<Tfrm_Convert>(settings, tasks, prompts, nullptr);
    else if (dialog == "rename")
        w = std::make_unique<Tfrm_Rename>(settings, tasks, prompts, nullptr);
    else if (dialog == "effects")
        w = std::make_unique<Tfrm_Effects>(settings, tasks, prompts, nullptr, TaskKind::Rotate);
    else if (dialog == "picker")
        w = std::make_unique<Tfrm_Task>(settings, tasks, prompts, true, nullptr);
    const QStringList seen = tabCycle(w.get());
    qInfo("%s: %s", qPrintable(dialog), qPrintable(seen.join(QLatin1String(", "))));
    QCOMPARE(seen, cycle);
}

QTEST_MAIN(TabOrderTest)
#include "test_TabOrder.moc"
