#pragma once

#include <QDialog>
#include <QUrl>

class Prompts;
class QLabel;
class QPushButton;

// The about box: the program's name and version and the maker's web address.
// Any typed key or a click anywhere but on the link closes it.
class Tfrm_About : public QDialog {
    Q_OBJECT
public:
    Tfrm_About(Prompts &prompts, QUrl makerSite, QWidget *owner);

    QLabel *lbl_Name = nullptr;
    QLabel *lbl_Version = nullptr;
    QLabel *lbl_Link = nullptr;
    QLabel *lbl_Licence = nullptr;
    QPushButton *btn_Close = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Prompts &m_prompts;
    QUrl m_site;
};
