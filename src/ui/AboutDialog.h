#pragma once

#include <QDialog>
#include <QUrl>

class Prompts;
class QLabel;
class QPushButton;

// The about box: the program's name and version and the maker's web address.
// Any typed key or a click anywhere but on the link closes it.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(Prompts &prompts, QUrl makerSite, QWidget *owner);

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *versionLabel() const { return m_versionLabel; }
    QLabel *linkLabel() const { return m_linkLabel; }
    QPushButton *closeButton() const { return m_closeButton; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_nameLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_linkLabel = nullptr;
    QLabel *m_licenceLabel = nullptr;
    QPushButton *m_closeButton = nullptr;
    Prompts &m_prompts;
    QUrl m_site;
};
