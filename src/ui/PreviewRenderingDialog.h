#pragma once

#include "engine/PreviewRendering.h"
#include "model/TaskKindSet.h"
#include "model/TaskSettings.h"

#include <QColor>
#include <QDialog>
#include <QFutureWatcher>

class QLabel;
class QTimer;
class ZoomImageView;

// How a preview image is made: the settings and ticked tasks of a run, and
// how it is shown.
struct PreviewRecipe {
    TaskSettings settings;
    TaskKindSet ticked;
    bool fitOption = false;
    QColor background;
    bool autoOrient = true;
};

// The small window shown while one preview image is loaded and the ticked
// tasks are applied to it. The work runs off the UI thread; the result goes
// into the preview's view only when complete, and the window closes itself.
// With an output extension, the result is also encoded for its size.
class PreviewRenderingDialog : public QDialog {
    Q_OBJECT
public:
    PreviewRenderingDialog(ZoomImageView &target, QString path, PreviewRecipe recipe, QWidget *owner,
                           QString outputExtension = {});
    ~PreviewRenderingDialog() override;

    QLabel *messageLabel() const { return m_messageLabel; }
    // What was made, once the window has closed; empty after an error.
    PreviewImage takeResult() { return std::move(m_result); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override {}  // no way out but the end of the work

private slots:
    void startRendering();
    void renderingFinished();

private:
    QLabel *m_messageLabel = nullptr;
    struct Result {
        PreviewImage image;
        QString error;
    };

    ZoomImageView &m_target;
    QString m_path;
    PreviewRecipe m_recipe;
    QString m_outputExtension;
    PreviewImage m_result;
    QTimer *m_startTimer = nullptr;
    QFutureWatcher<Result> m_watcher;
    bool m_done = false;
};
