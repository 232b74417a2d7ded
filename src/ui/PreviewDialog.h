#pragma once

#include "model/TaskKindSet.h"
#include "model/TaskSettings.h"
#include "ui/PreviewRenderingDialog.h"

#include <QColor>
#include <QDialog>

#include <functional>

class PreviewSource;
class QTimer;
class ZoomImageView;

// Shows the selected image as a run would write it, fitted to the window
// when the option says so (the default). The left and right arrow keys step through the image list, one
// image a press even while an image is made; + and - zoom, 1 shows the
// natural size and F fits again; B switches between the image before and
// after the tasks; a click on the image closes the window. The title names
// the output file, its size in pixels and its encoded size.
class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    // outputName names the output of a source path; empty: not shown.
    PreviewDialog(PreviewSource &source, TaskSettings settings, TaskKindSet ticked, bool fitOption,
                  QColor background, QWidget *owner, bool autoOrient = true,
                  std::function<QString(const QString &path)> outputName = {});

    ZoomImageView *imageView() const { return m_imageView; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void renderCurrentImage();
    // True when the key was one of the preview's own.
    bool handleKey(int key);
    // Shows the image before or after the tasks, at the same zoom.
    void showBefore(bool before);
    void updateTitle();

private:
    ZoomImageView *m_imageView = nullptr;
    PreviewSource &m_source;
    PreviewRecipe m_recipe;
    QTimer *m_startTimer = nullptr;
    std::function<QString(const QString &path)> m_outputName;
    PreviewImage m_image;  // of the image shown
    bool m_showingBefore = false;
    bool m_rendering = false;    // an image is being made
    bool m_renderAgain = false;  // the selection moved meanwhile
};
