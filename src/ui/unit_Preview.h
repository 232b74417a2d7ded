#pragma once

#include "model/TaskKindSet.h"
#include "model/TaskSettings.h"

#include <QColor>
#include <QDialog>

class PreviewSource;
class QTimer;
class ZoomImageView;

// Shows the selected image as a run would write it. The left and right arrow
// keys step through the image list; a click on the image closes the window.
class Tfrm_Preview : public QDialog {
    Q_OBJECT
public:
    Tfrm_Preview(PreviewSource &source, TaskSettings settings, TaskKindSet ticked, bool fitOption,
                 QColor background, QWidget *owner, bool autoOrient = true);

    ZoomImageView *img_Main = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void tmr_StartTimer();
    void img_MainKeyUp(int key);

private:
    PreviewSource &m_source;
    TaskSettings m_settings;
    TaskKindSet m_ticked;
    bool m_fitOption;
    QColor m_background;
    bool m_autoOrient;
    QTimer *tmr_Start = nullptr;
};
