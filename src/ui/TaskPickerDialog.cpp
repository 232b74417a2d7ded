#include "ui/TaskPickerDialog.h"

#include "ui/TaskCommands.h"
#include "ui/TaskDialog.h"
#include "ui/TaskIcons.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
constexpr int kEntryRole = Qt::UserRole + 1;  // picker index of an entry; absent on group headers
constexpr int kHeaderRole = Qt::UserRole + 2;

bool isHeader(const QModelIndex &index)
{
    return index.data(kHeaderRole).toBool();
}

// Group headers: left-aligned bold caption over a thin rule, the full width.
class GroupHeaderDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!isHeader(index)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->save();
        QFont f = option.font;
        f.setBold(true);
        painter->setFont(f);
        const QColor ink = option.palette.color(QPalette::Text);
        painter->setPen(ink);
        const QRect r = option.rect.adjusted(4, 0, -4, 0);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        const int textWidth = QFontMetrics(f).horizontalAdvance(index.data(Qt::DisplayRole).toString());
        QColor rule = ink;
        rule.setAlpha(60);
        painter->setPen(rule);
        const int y = r.center().y();
        painter->drawLine(r.left() + textWidth + 8, y, r.right(), y);
        painter->restore();
    }
};

// An icon list whose cursor keys skip the group headers.
class PickerList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex next = QListWidget::moveCursor(action, modifiers);
        if (!next.isValid() || !isHeader(next))
            return next;
        const bool backwards =
            action == MoveLeft || action == MoveUp || action == MovePrevious || action == MovePageUp;
        const QModelIndex beside = model()->index(next.row() + (backwards ? -1 : 1), 0);
        return beside.isValid() && !isHeader(beside) ? beside : currentIndex();
    }
};

const QString kGeneral = QStringLiteral("General");
const QString kEffects = QStringLiteral("Effects");
}  // namespace

int TaskPickerDialog::iconSizeForDensity(double dotsPerInch)
{
    return dotsPerInch > 150.0 ? 48 : 24;
}

TaskPickerDialog::TaskPickerDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts,
                     bool multipleTaskSelection, QWidget *owner)
    : QDialog(owner), m_settings(settings), m_tasks(tasks), m_prompts(prompts),
      m_multipleTaskSelection(multipleTaskSelection)
{
    setObjectName(QStringLiteral("frm_Task"));
    setWindowTitle(QStringLiteral("Tasks"));
    setModal(true);
    const QScreen *screen = (owner ? owner : this)->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    m_iconSize = iconSizeForDensity(screen ? screen->logicalDotsPerInch() : 96.0);

    lw_Tasks = new PickerList(this);
    lw_Tasks->setObjectName(QStringLiteral("lw_Tasks"));
    lw_Tasks->setViewMode(QListView::IconMode);
    lw_Tasks->setMovement(QListView::Static);
    lw_Tasks->setFlow(QListView::LeftToRight);
    lw_Tasks->setWrapping(true);
    lw_Tasks->setResizeMode(QListView::Adjust);
    lw_Tasks->setWordWrap(true);
    lw_Tasks->setSpacing(2);
    lw_Tasks->setSelectionMode(QAbstractItemView::SingleSelection);
    lw_Tasks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lw_Tasks->setIconSize(QSize(m_iconSize, m_iconSize));
    lw_Tasks->setItemDelegate(new GroupHeaderDelegate(lw_Tasks));
    lw_Tasks->installEventFilter(this);
    lw_Tasks->viewport()->installEventFilter(this);

    btn_OK = new QPushButton(QStringLiteral("Add"), this);
    btn_OK->setObjectName(QStringLiteral("btn_OK"));
    btn_OK->setEnabled(false);
    btn_OK->setAutoDefault(false);
    btn_Cancel = new QPushButton(QStringLiteral("OK"), this);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    btn_Cancel->setAutoDefault(false);
    connect(btn_OK, &QPushButton::clicked, this, &TaskPickerDialog::btn_OKClick);
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    const QSize client = scaledSize(owner ? owner : this, 444, 345);
    auto *strip = new QHBoxLayout;
    strip->addStretch(1);
    strip->addWidget(btn_OK);
    strip->addWidget(btn_Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(lw_Tasks, 1);
    auto *stripBox = new QWidget(this);
    stripBox->setFixedHeight(qRound(49 * screenScale(owner ? owner : this)));
    stripBox->setLayout(strip);
    layout->addWidget(stripBox);
    setFixedSize(client);

    fillList();
    connect(lw_Tasks, &QListWidget::itemSelectionChanged, this, &TaskPickerDialog::lw_TasksSelectItem);
    lw_Tasks->setFocus();
}

void TaskPickerDialog::fillList()
{
    const int entryWidth = qMax(qRound(78 * screenScale(this)), m_iconSize + 30);
    const int textHeight = lw_Tasks->fontMetrics().height();
    const QSize entrySize(entryWidth, m_iconSize + 2 * textHeight + 10);
    // The header takes a whole row of the icon flow.
    const int rowWidth =
        width() - 2 * lw_Tasks->frameWidth() - lw_Tasks->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 8;
    const QSize headerSize(rowWidth, textHeight + 8);

    std::optional<TaskGroup> group;
    for (const TaskKindInfo &info : taskCatalogue()) {
        if (group != info.group) {
            group = info.group;
            auto *header = new QListWidgetItem(*group == TaskGroup::General ? kGeneral : kEffects, lw_Tasks);
            header->setFlags(Qt::ItemIsEnabled);
            header->setData(kHeaderRole, true);
            header->setSizeHint(headerSize);
        }
        auto *item = new QListWidgetItem(taskIcon(info.kind, m_iconSize),
                                         QString::fromLatin1(info.pickerEntry), lw_Tasks);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setData(kEntryRole, static_cast<int>(info.kind));
        item->setSizeHint(entrySize);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
}

QListWidgetItem *TaskPickerDialog::entryItem(TaskKind kind) const
{
    for (int i = 0; i < lw_Tasks->count(); ++i) {
        QListWidgetItem *item = lw_Tasks->item(i);
        if (item->data(kEntryRole).isValid() && item->data(kEntryRole).toInt() == static_cast<int>(kind))
            return item;
    }
    return nullptr;
}

std::optional<TaskKind> TaskPickerDialog::selectedKind() const
{
    const QList<QListWidgetItem *> selected = lw_Tasks->selectedItems();
    if (selected.isEmpty() || !selected.first()->data(kEntryRole).isValid())
        return std::nullopt;
    return static_cast<TaskKind>(selected.first()->data(kEntryRole).toInt());
}

void TaskPickerDialog::lw_TasksSelectItem()
{
    btn_OK->setEnabled(selectedKind().has_value());
}

void TaskPickerDialog::btn_OKClick()
{
    if (const auto kind = selectedKind())
        runTaskCommand(*kind, m_settings, m_tasks, m_prompts, this);
    if (!m_multipleTaskSelection)
        accept();
}

bool TaskPickerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lw_Tasks && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btn_OKClick();
            return true;
        }
    }
    if (watched == lw_Tasks->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        btn_OKClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
