#pragma once

#include "engine/Raster.h"
#include "model/TaskKindSet.h"
#include "model/TaskSettings.h"

#include <QColor>
#include <QDialog>
#include <QFutureWatcher>

class QLabel;
class QTimer;
class ZoomImageView;

// The small window shown while one preview image is loaded and the ticked
// tasks are applied to it. The work runs off the UI thread; the result goes
// into the preview's view only when complete, and the window closes itself.
class Tfrm_LoadFull : public QDialog {
    Q_OBJECT
public:
    Tfrm_LoadFull(ZoomImageView &target, QString path, TaskSettings settings, TaskKindSet ticked,
                  bool fitOption, QColor background, QWidget *owner, bool autoOrient = true);
    ~Tfrm_LoadFull() override;

    QLabel *pnl_Read = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override {}  // no way out but the end of the work

private slots:
    void tmr_ReadTimer();
    void renderingFinished();

private:
    struct Result {
        Raster image;
        QString error;
    };

    ZoomImageView &m_target;
    QString m_path;
    TaskSettings m_settings;
    TaskKindSet m_ticked;
    bool m_fitOption;
    QColor m_background;
    bool m_autoOrient;
    QTimer *tmr_Read = nullptr;
    QFutureWatcher<Result> m_watcher;
    bool m_done = false;
};
