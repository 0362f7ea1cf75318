/*
 * Fills and shows a table of refused commands, one row per refusal. Each showRefusals call
 * replaces the whole list with the refusals given. It then sizes the columns, scrolls to the last
 * row and brings the dialog to the front.
 */
#include "TRefusedFrm.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TRefusedFrm::TRefusedFrm(QWidget *parent) : QDialog(parent), m_table(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("TRefusedFrm"));
    setWindowTitle(QStringLiteral("Refused Commands"));
    m_table->setObjectName(QStringLiteral("RefusedTable"));
    m_table->setHeaderLabels({QStringLiteral("Made"), QStringLiteral("Station"), QStringLiteral("Command"),
                              QStringLiteral("Participants"), QStringLiteral("Why")});
    m_table->setRootIsDecorated(false);
    m_table->setAllColumnsShowFocus(true);
    m_table->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &TRefusedFrm::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
    resize(860, 320);
}

void TRefusedFrm::showRefusals(const std::vector<share::Refusal> &refusals)
{
    m_table->clear();
    // Each row gives the time the command was made, in local time as HH:mm:ss, then the station,
    // command, participants and reason, in the order of the five header labels.
    for (const share::Refusal &refusal : refusals)
        m_table->addTopLevelItem(
            new QTreeWidgetItem(QStringList{refusal.made.toLocalTime().toString(QStringLiteral("HH:mm:ss")),
                                            refusal.station, refusal.command, refusal.participants, refusal.reason}));
    // Only the columns before the last are fitted to their contents; the last column, Why, keeps
    // the width the header gives it.
    for (int column = 0; column + 1 < m_table->columnCount(); ++column)
        m_table->resizeColumnToContents(column);
    // For an empty list topLevelItem(-1) gives null, so nothing is scrolled.
    if (QTreeWidgetItem *latest = m_table->topLevelItem(m_table->topLevelItemCount() - 1))
        m_table->scrollToItem(latest);
    // The window is shown without exec, so the caller goes on; raise and activateWindow bring it
    // forward even when it is already open behind other windows.
    show();
    raise();
    activateWindow();
}
