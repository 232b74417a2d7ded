#pragma once

#include <QWidget>

class Prompts;
class QLineEdit;
class QToolButton;

// A whole number entered in an edit box beside an up-down control.
//
// The box is right-aligned and takes digits only (and a leading minus sign
// where the range has negative numbers). The up-down holds the position, a
// whole number within the range; its arrows and the Up and Down keys in the
// box step it by 1 without wrapping around.
//
// Reading the field (value()): the box's text counts when it is a whole number
// within the range, else the last valid position stays.
//
// With a leave handler, leaving the box converts its text, brings it to the
// nearest bound of the range and rewrites the box. A box left empty (or with
// a lone minus sign) is not a number: the field says so through the prompts
// and puts the previous position back in the box.
//
// The widget carries the field's name (...Field); the edit box is a child
// named as given (...Edit).
class NumericField : public QWidget {
    Q_OBJECT
public:
    NumericField(const QString &editName, const QString &fieldName, int minimum, int maximum,
                 bool leaveHandler, Prompts &prompts, QWidget *parent = nullptr);

    int value() const;
    // Sets the position, clamped to the range, and writes it into the box.
    void setValue(int value);
    int position() const { return m_position; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    bool hasLeaveHandler() const { return m_leaveHandler; }

    QLineEdit *edit() const { return m_edit; }
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

    // One arrow click or key press: +1 or -1 from the current value.
    void stepBy(int steps);
    // What leaving the box does (runs on focus out when the field has a leave
    // handler; callable directly).
    void leave();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The box's text as a whole number within the range, if it is one.
    bool textValue(int &out) const;

    QLineEdit *m_edit;
    QToolButton *m_up;
    QToolButton *m_down;
    Prompts &m_prompts;
    int m_minimum;
    int m_maximum;
    int m_position;
    bool m_leaveHandler;
};
