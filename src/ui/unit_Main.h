#pragma once

#include <QMainWindow>

// The program's main window. It owns the image list, the task list, the task
// settings and the log for the whole run of the program.
class Tfrm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrm_Main(QWidget *parent = nullptr);
};
