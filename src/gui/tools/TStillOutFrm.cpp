/*
 * Shows, on tabbed pages, who is still out on each course, each page a GridView bound to its own
 * entry in m_tables. showFor fills the pages from tools::stillOutPages for the event as it is at
 * that moment, selects the first tab and runs the dialog modally until CLOSE. fill touches only as
 * many pages as stillOutPages returns, so any others keep their earlier caption and rows.
 */
#include "TStillOutFrm.h"

#include "engine/tools/StillOut.h"
#include "gui/ui/GridView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TStillOutFrm::TStillOutFrm(QWidget *parent)
    : QDialog(parent), m_tables{tools::makeStillOutTable(), tools::makeStillOutTable(), tools::makeStillOutTable()}
{
    setObjectName(QStringLiteral("TStillOutFrm"));
    setWindowTitle(QStringLiteral("Competitors Still Wandering Around"));
    setModal(true);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PgsOut"));
    m_pages->setTabPosition(QTabWidget::South);
    // Builds StillOutPageCount pages over m_tables and m_views, which hold three entries each; the
    // tabs are captioned Pg1, Pg2 and so on until fill replaces the captions.
    for (int k = 0; k < tools::StillOutPageCount; ++k) {
        const QString number = QString::number(k + 1);
        auto *page = new QWidget(m_pages);
        page->setObjectName(QStringLiteral("Pg") + number);
        // Each view writes typed cells into its own table entry; fill later assigns into that same
        // entry and refreshes the view.
        m_views[size_t(k)] = new GridView(m_tables[size_t(k)], page);
        m_views[size_t(k)]->writeTypedCellsInto(m_tables[size_t(k)]);
        m_views[size_t(k)]->setObjectName(QStringLiteral("C%1Tbl").arg(number));
        m_views[size_t(k)]->horizontalHeader()->setStretchLastSection(true);
        m_views[size_t(k)]->setColumnWidth(tools::StillOutColumn::Surname, 140);
        m_views[size_t(k)]->setColumnWidth(tools::StillOutColumn::FirstName, 120);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(m_views[size_t(k)]);
        m_pages->addTab(page, QStringLiteral("Pg") + number);
    }

    auto *close = new QPushButton(QStringLiteral("CLOSE"), this);
    close->setObjectName(QStringLiteral("ExitBtn"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &TStillOutFrm::ExitBtnClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resize(460, 380);
}

void TStillOutFrm::showFor(const core::Event &event)
{
    fill(event);
    // The window always opens on the first page, whichever page was in front when it was last
    // closed.
    m_pages->setCurrentIndex(0);
    exec();
}

void TStillOutFrm::fill(const core::Event &event)
{
    const std::vector<tools::StillOutPage> pages = tools::stillOutPages(event);
    // For example, if stillOutPages returns two pages, tabs 0 and 1 get new captions and tables
    // and tab 2 keeps what it showed before.
    for (size_t k = 0; k < pages.size(); ++k) {
        m_pages->setTabText(int(k), pages[k].caption);
        m_tables[k] = pages[k].table;
        m_views[k]->refresh();
    }
}

void TStillOutFrm::ExitBtnClick()
{
    reject();
}
