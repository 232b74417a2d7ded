#include "ui/NumericField.h"

#include "support/Prompts.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {
enum class Parsed { NotANumber, Number };

// A text of digits with an optional leading minus, as a number clamped into
// [minimum, maximum]; numbers too long for any integer clamp by their sign.
Parsed parseClamped(const QString &text, int minimum, int maximum, int &out)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^-?[0-9]+$"));
    if (!wholeNumber.match(text).hasMatch())
        return Parsed::NotANumber;
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok)
        out = text.startsWith(QLatin1Char('-')) ? minimum : maximum;
    else
        out = static_cast<int>(std::clamp<qlonglong>(n, minimum, maximum));
    return Parsed::Number;
}

QToolButton *arrowButton(Qt::ArrowType arrow, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    return b;
}
}  // namespace

NumericField::NumericField(const QString &editName, const QString &fieldName, int minimum, int maximum,
                           bool leaveHandler, Prompts &prompts, QWidget *parent)
    : QWidget(parent), m_prompts(prompts), m_minimum(minimum), m_maximum(std::max(minimum, maximum)),
      m_position(minimum), m_leaveHandler(leaveHandler)
{
    setObjectName(fieldName);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(editName);
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QString pattern = minimum < 0 ? QStringLiteral("-?[0-9]*") : QStringLiteral("[0-9]*");
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), m_edit));
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);

    auto *arrows = new QWidget(this);
    auto *arrowLayout = new QVBoxLayout(arrows);
    arrowLayout->setContentsMargins(0, 0, 0, 0);
    arrowLayout->setSpacing(0);
    m_up = arrowButton(Qt::UpArrow, arrows);
    m_down = arrowButton(Qt::DownArrow, arrows);
    const int arrowWidth = m_edit->sizeHint().height() * 3 / 4;
    m_up->setFixedWidth(arrowWidth);
    m_down->setFixedWidth(arrowWidth);
    arrowLayout->addWidget(m_up);
    arrowLayout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Wide enough for the range's longest number; the field keeps to the left.
    const QString widest = QString::number(m_minimum).size() > QString::number(m_maximum).size()
                               ? QString::number(m_minimum)
                               : QString::number(m_maximum);
    m_edit->setFixedWidth(m_edit->fontMetrics().horizontalAdvance(widest + QStringLiteral("00")) + 16);
    layout->addWidget(m_edit);
    layout->addWidget(arrows);
    layout->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    setValue(minimum);
}

bool NumericField::textValue(int &out) const
{
    int n = 0;
    if (parseClamped(m_edit->text(), m_minimum, m_maximum, n) != Parsed::Number)
        return false;
    // Only a number within the range counts: clamping must have changed nothing.
    if (m_edit->text().toLongLong() != n)
        return false;
    out = n;
    return true;
}

int NumericField::value() const
{
    int n = 0;
    return textValue(n) ? n : m_position;
}

void NumericField::setValue(int value)
{
    m_position = std::clamp(value, m_minimum, m_maximum);
    m_edit->setText(QString::number(m_position));
}

void NumericField::stepBy(int steps)
{
    const qlonglong next = static_cast<qlonglong>(value()) + steps;
    setValue(static_cast<int>(std::clamp<qlonglong>(next, m_minimum, m_maximum)));
}

void NumericField::leave()
{
    int n = 0;
    if (parseClamped(m_edit->text(), m_minimum, m_maximum, n) == Parsed::Number) {
        setValue(n);
        return;
    }
    const QString text = m_edit->text();
    setValue(m_position);
    m_prompts.messageBox(
        window(), QStringLiteral("Zephrane"),
        tr("'%1' is not a valid whole number. The field keeps %2.").arg(text, QString::number(m_position)),
        Prompts::Icon::Error, Prompts::Button::Ok);
}

bool NumericField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                stepBy(key == Qt::Key_Up ? 1 : -1);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && m_leaveHandler) {
            // Only a move of the focus inside the window leaves the box;
            // switching windows or opening a popup does not.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                leave();
        }
    }
    return QWidget::eventFilter(watched, event);
}
