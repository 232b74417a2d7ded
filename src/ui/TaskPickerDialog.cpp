/*
 * Offers the catalogue's task kinds as a grouped icon list and runs the command of the chosen one.
 * fillList turns the catalogue into header and entry items, told apart by their data roles; the
 * delegate, the cursor movement and the selection code all rely on those roles. The Add button,
 * Enter and a double-click meet in addSelectedTasks, which calls runTaskCommand and, unless
 * several tasks may be added, closes the picker. The constructor fixes the size before filling the
 * list, and the first show may make the dialog taller.
 */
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

#include <cstdlib>
#include <optional>

namespace {
constexpr int kEntryRole = Qt::UserRole + 1;  // picker index of an entry; absent on group headers
// Set on headers alone; on entries the missing value reads as false in isHeader.
constexpr int kHeaderRole = Qt::UserRole + 2;

bool isHeader(const QModelIndex &index)
{
    return index.data(kHeaderRole).toBool();
}

// Group headers: left-aligned bold caption over a thin rule, the full width.
class GroupHeaderDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Entries get the standard painting. A header's rule starts 8 pixels after its caption at mid
    // height: in a cell 400 wide starting at 0, with a 50 pixel caption, it runs from 62 to 395.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!isHeader(index)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The view paints its other items with the same painter, so font and pen must be put back.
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

    // The height every entry needs, laid out at the present width.
    int neededHeight()
    {
        // Item views put off their layout; without forcing it here contentsSize() could describe
        // an earlier state.
        doItemsLayout();
        return contentsSize().height() + 2 * frameWidth() + 2 * spacing();
    }

protected:
    // Tries the drawn grid first, then Qt's own move. If that ends on a header, the neighbour in
    // the direction of travel is taken: Home reaching the header in row 0 gives row 1. If there is
    // no entry beside it either, the cursor stays.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        if (const auto seen = entryOnScreen(action))
            return *seen;
        const QModelIndex next = QListWidget::moveCursor(action, modifiers);
        if (!next.isValid() || !isHeader(next))
            return next;
        const bool backwards =
            action == MoveLeft || action == MoveUp || action == MovePrevious || action == MovePageUp;
        const QModelIndex beside = model()->index(next.row() + (backwards ? -1 : 1), 0);
        return beside.isValid() && !isHeader(beside) ? beside : currentIndex();
    }

private:
    // The arrows follow the grid as it is drawn: Down goes to the entry in
    // the next row that is nearest below, not to the next in the list (the
    // group headers break the flow). Nothing for other moves, or when there
    // is nothing that way.
    std::optional<QModelIndex> entryOnScreen(CursorAction action) const
    {
        const bool vertical = action == MoveUp || action == MoveDown;
        if (!vertical && action != MoveLeft && action != MoveRight)
            return std::nullopt;
        const QModelIndex current = currentIndex();
        if (!current.isValid())
            return std::nullopt;
        // Both rectangles are relative to the viewport, so their differences do not depend on the
        // scroll position.
        const QRect from = visualRect(current);
        const int sign = action == MoveDown || action == MoveRight ? 1 : -1;
        QModelIndex best;
        qint64 bestScore = 0;
        for (int row = 0; row < model()->rowCount(); ++row) {
            const QModelIndex i = model()->index(row, 0);
            if (i == current || isHeader(i))
                continue;
            const QRect r = visualRect(i);
            const int dx = r.center().x() - from.center().x();
            const int dy = r.center().y() - from.center().y();
            // Centres less than half an entry's height apart count as one row, so small offsets do
            // not matter.
            const bool sameRow = std::abs(dy) < from.height() / 2;
            // Stays negative for entries that do not lie in the wanted direction.
            qint64 score = -1;
            if (vertical && !sameRow && dy * sign > 0)
                score = qint64(dy * sign) * 100000 + std::abs(dx);
            else if (!vertical && sameRow && dx * sign > 0)
                score = dx * sign;
            // On equal scores the entry earlier in the list is kept.
            if (score >= 0 && (!best.isValid() || score < bestScore)) {
                best = i;
                bestScore = score;
            }
        }
        if (!best.isValid())
            return vertical ? std::optional<QModelIndex>(current) : std::nullopt;
        return best;
    }
};

}  // namespace

int TaskPickerDialog::iconSizeForDensity(double dotsPerInch)
{
    // The bound itself still gets small icons: 144 and 150 give 24, 192 gives 48.
    return dotsPerInch > 150.0 ? 48 : 24;
}

TaskPickerDialog::TaskPickerDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts,
                                   bool multipleTaskSelection, QWidget *owner, OutputNameExample example)
    : QDialog(owner), m_settings(settings), m_tasks(tasks), m_prompts(prompts),
      m_multipleTaskSelection(multipleTaskSelection), m_example(std::move(example))
{
    setObjectName(QStringLiteral("taskPickerDialog"));
    setWindowTitle(tr("Tasks"));
    setModal(true);
    // The owner's screen is preferred, since the dialog itself has not been placed yet.
    const QScreen *screen = (owner ? owner : this)->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    m_iconSize = iconSizeForDensity(screen ? screen->logicalDotsPerInch() : 96.0);

    // showEvent casts this member back to PickerList, so it has to be one.
    m_taskList = new PickerList(this);
    m_taskList->setObjectName(QStringLiteral("taskList"));
    m_taskList->setViewMode(QListView::IconMode);
    m_taskList->setMovement(QListView::Static);
    m_taskList->setFlow(QListView::LeftToRight);
    m_taskList->setWrapping(true);
    m_taskList->setResizeMode(QListView::Adjust);
    m_taskList->setWordWrap(true);
    m_taskList->setSpacing(2);
    m_taskList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_taskList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_taskList->setIconSize(QSize(m_iconSize, m_iconSize));
    // The view does not own its delegate; the parent given here deletes it.
    m_taskList->setItemDelegate(new GroupHeaderDelegate(m_taskList));
    // Both are watched because keys arrive at the list but mouse clicks at its viewport.
    m_taskList->installEventFilter(this);
    m_taskList->viewport()->installEventFilter(this);

    m_addButton = new QPushButton(tr("Add"), this);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_addButton->setEnabled(false);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter would then press one;
    // Enter is handled in eventFilter.
    m_addButton->setAutoDefault(false);
    m_closeButton = new QPushButton(tr("OK"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setAutoDefault(false);
    connect(m_addButton, &QPushButton::clicked, this, &TaskPickerDialog::addSelectedTasks);
    // Rejecting undoes nothing: tasks added so far went into the list when their command ran.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    const QSize client = scaledSize(owner ? owner : this, 444, 345);
    auto *strip = new QHBoxLayout;
    strip->addStretch(1);
    strip->addWidget(m_addButton);
    strip->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_taskList, 1);
    auto *stripBox = new QWidget(this);
    stripBox->setFixedHeight(qRound(49 * screenScale(owner ? owner : this)));
    stripBox->setLayout(strip);
    layout->addWidget(stripBox);
    // Has to precede fillList, which works out the header width from the dialog's width.
    setFixedSize(client);

    fillList();
    connect(m_taskList, &QListWidget::itemSelectionChanged, this, &TaskPickerDialog::updateAddButton);
    m_taskList->setFocus();
}

void TaskPickerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_heightFitted)
        return;
    // Fitted once, so showing the dialog again does not make it grow further.
    m_heightFitted = true;
    // Taller where the fonts or the scale make the entries need it: no
    // entry hides behind a scroll bar at the default size.
    const int missing = static_cast<PickerList *>(m_taskList)->neededHeight() - m_taskList->height();
    if (missing <= 0)
        return;
    const QScreen *screen = this->screen();
    const int most =
        screen ? screen->availableGeometry().height() - (frameGeometry().height() - height()) : height();
    // Grows up to the screen's free height less the window frame, but never shrinks: with height
    // 345 and 100 missing, a limit of 400 gives 400, and a limit of 300 leaves 345.
    setFixedSize(width(), qMin(height() + missing, qMax(most, height())));
}

void TaskPickerDialog::fillList()
{
    // At 96 dpi with 24 pixel icons this is the larger of 78 and 54, so 78.
    const int entryWidth = qMax(qRound(78 * screenScale(this)), m_iconSize + 30);
    const int textHeight = m_taskList->fontMetrics().height();
    // Room for the icon and two lines of caption: with 15 pixel text and a 24 pixel icon, 64.
    const QSize entrySize(entryWidth, m_iconSize + 2 * textHeight + 10);
    // The header takes a whole row of the icon flow.
    const int rowWidth = width() - 2 * m_taskList->frameWidth() -
                         m_taskList->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 8;
    // The row width leaves out the scroll bar's extent, so a header still fits when the bar
    // appears.
    const QSize headerSize(rowWidth, textHeight + 8);

    std::optional<TaskGroup> group;
    for (const TaskKindInfo &info : taskCatalogue()) {
        // `group` starts empty, so the first kind always brings a header. A header appears at each
        // change of group, so the catalogue must keep the kinds of a group together.
        if (group != info.group) {
            group = info.group;
            auto *header =
                new QListWidgetItem(*group == TaskGroup::General ? tr("General") : tr("Effects"), m_taskList);
            // Not selectable, so a click on a header never yields a kind to add.
            header->setFlags(Qt::ItemIsEnabled);
            header->setData(kHeaderRole, true);
            header->setSizeHint(headerSize);
        }
        auto *item =
            new QListWidgetItem(taskIcon(info.kind, m_iconSize), taskText(info.pickerEntry), m_taskList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // The stored number is the kind itself; selectedKind casts it back and entryItem compares
        // against it.
        item->setData(kEntryRole, static_cast<int>(info.kind));
        item->setSizeHint(entrySize);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
}

QListWidgetItem *TaskPickerDialog::entryItem(TaskKind kind) const
{
    for (int i = 0; i < m_taskList->count(); ++i) {
        QListWidgetItem *item = m_taskList->item(i);
        // The validity test matters: a header has no such value, and toInt() would turn that into
        // 0, which could pass for a kind.
        if (item->data(kEntryRole).isValid() && item->data(kEntryRole).toInt() == static_cast<int>(kind))
            return item;
    }
    return nullptr;
}

// Empty when nothing is selected, or when the selected item carries no kind.
std::optional<TaskKind> TaskPickerDialog::selectedKind() const
{
    const QList<QListWidgetItem *> selected = m_taskList->selectedItems();
    if (selected.isEmpty() || !selected.first()->data(kEntryRole).isValid())
        return std::nullopt;
    return static_cast<TaskKind>(selected.first()->data(kEntryRole).toInt());
}

void TaskPickerDialog::updateAddButton()
{
    m_addButton->setEnabled(selectedKind().has_value());
}

// runTaskCommand reports no result, so in single mode the picker closes whether or not a row was
// added. A dialog it opens is modal over the picker, which is why `this` is passed as owner.
void TaskPickerDialog::addSelectedTasks()
{
    if (const auto kind = selectedKind())
        runTaskCommand(*kind, m_settings, m_tasks, m_prompts, this, m_example);
    if (!m_multipleTaskSelection)
        accept();
}

bool TaskPickerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_taskList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The entry with the focus counts as chosen: no Space needed first.
            QListWidgetItem *current = m_taskList->currentItem();
            // An existing selection wins; the current entry is selected just when there is none,
            // and a header is passed over.
            if (!selectedKind() && current && current->data(kEntryRole).isValid())
                current->setSelected(true);
            addSelectedTasks();
            // Consumed here, so neither the list nor the dialog reacts to the same key press.
            return true;
        }
    }
    // The first click of the pair has already selected the entry under the pointer, so the
    // selection can be used as it is.
    if (watched == m_taskList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        addSelectedTasks();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
