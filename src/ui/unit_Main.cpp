#include "ui/unit_Main.h"

Tfrm_Main::Tfrm_Main(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Zephrane"));
    setMinimumSize(320, 240);
    resize(872, 634);
}
