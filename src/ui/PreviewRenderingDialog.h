#pragma once

#include "engine/Raster.h"
#include "model/TaskSettings.h"

#include <QColor>
#include <QDialog>
#include <QFutureWatcher>
#include <QSet>

class QLabel;
class QTimer;
class ZoomImageView;

// The small window shown while one preview image is loaded and the ticked
// tasks are applied to it. The work runs off the UI thread; the result goes
// into the preview's view only when complete, and the window closes itself.
class PreviewRenderingDialog : public QDialog {
    Q_OBJECT
public:
    PreviewRenderingDialog(ZoomImageView &target, QString path, TaskSettings settings,
                           QSet<QString> tickedKeywords, bool fitOption, QColor background, QWidget *owner,
                           bool autoOrient = true);
    ~PreviewRenderingDialog() override;

    QLabel *messageLabel() const { return m_messageLabel; }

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
        Raster image;
        QString error;
    };

    ZoomImageView &m_target;
    QString m_path;
    TaskSettings m_settings;
    QSet<QString> m_ticked;
    bool m_fitOption;
    QColor m_background;
    bool m_autoOrient;
    QTimer *m_startTimer = nullptr;
    QFutureWatcher<Result> m_watcher;
    bool m_done = false;
};
