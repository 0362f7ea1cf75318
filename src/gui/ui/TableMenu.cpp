#include "TableMenu.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

constexpr int sideBarPadding = 6;

} // namespace

MenuSideBar::MenuSideBar(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setObjectName(QStringLiteral("MenuSideBar"));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QSize MenuSideBar::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.height() + 2 * sideBarPadding, metrics.horizontalAdvance(m_text) + 2 * sideBarPadding};
}

void MenuSideBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 128));
    painter.setPen(Qt::white);
    // Read from the bottom up, as a spine.
    painter.translate(0, height());
    painter.rotate(-90);
    painter.drawText(QRect(sideBarPadding, 0, height() - 2 * sideBarPadding, width()), Qt::AlignLeft | Qt::AlignVCenter,
                     m_text);
}

TableMenu::TableMenu(QAbstractItemView *view, const QString &sideBar) : QMenu(view), m_columns(new QHBoxLayout)
{
    setObjectName(view->objectName() + QStringLiteral("Menu"));
    auto *panel = new QWidget(this);
    // One sheet for all the entries, read once rather than once an entry.
    panel->setStyleSheet(QStringLiteral("QToolButton { padding: 3px 12px; }"));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!sideBar.isEmpty())
        layout->addWidget(new MenuSideBar(sideBar, panel));
    m_columns->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(m_columns);
    auto *holder = new QWidgetAction(this);
    holder->setDefaultWidget(panel);
    addAction(holder);
    startColumn();

    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &at) { popup(view->viewport()->mapToGlobal(at)); });
}

void TableMenu::addEntry(QAction *action)
{
    auto *entry = new QToolButton;
    entry->setDefaultAction(action);
    entry->setAutoRaise(true);
    entry->setToolButtonStyle(Qt::ToolButtonTextOnly);
    entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_column->addWidget(entry);
    connect(action, &QAction::triggered, this, &QWidget::hide);
}

void TableMenu::addDivider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_column->addWidget(line);
}

void TableMenu::startColumn()
{
    if (m_column)
        m_column->addStretch(1);
    m_column = new QVBoxLayout;
    m_column->setSpacing(0);
    m_columns->addLayout(m_column);
}
