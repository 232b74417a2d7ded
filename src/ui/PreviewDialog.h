#pragma once

#include "model/TaskKindSet.h"
#include "model/TaskSettings.h"
#include "ui/PreviewRenderingDialog.h"

#include <QColor>
#include <QDialog>

class PreviewSource;
class QTimer;
class ZoomImageView;

// Shows the selected image as a run would write it. The left and right arrow
// keys step through the image list; a click on the image closes the window.
class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    PreviewDialog(PreviewSource &source, TaskSettings settings, TaskKindSet ticked, bool fitOption,
                  QColor background, QWidget *owner, bool autoOrient = true);

    ZoomImageView *imageView() const { return m_imageView; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void renderCurrentImage();
    void stepOnArrowKey(int key);

private:
    ZoomImageView *m_imageView = nullptr;
    PreviewSource &m_source;
    PreviewRecipe m_recipe;
    QTimer *m_startTimer = nullptr;
};
