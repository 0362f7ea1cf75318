/*
 * Shows the speeds table for an event in a modal dialog. The view is bound to m_table once, in the
 * constructor. showFor assigns fresh contents from tools::speedTable into that same member,
 * refreshes the view and runs the dialog until it is closed.
 */
#include "TPerForm.h"

#include "engine/tools/Speeds.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

TPerForm::TPerForm(QWidget *parent) : QDialog(parent), m_table(tools::makeSpeedTable())
{
    setObjectName(QStringLiteral("TPerForm"));
    setWindowTitle(QStringLiteral("See How They Run...."));
    setModal(true);

    // The view is built on m_table and writes typed cells back into it; showFor later assigns into
    // this same member and then refreshes the view.
    m_view = new GridView(m_table, this);
    m_view->writeTypedCellsInto(m_table);
    m_view->setObjectName(QStringLiteral("SpeedTbl"));
    // The figures are padded to one width; right-aligned, their decimal points line up.
    m_view->gridModel()->setColumnAlignment(tools::SpeedColumn::Kmh, Qt::AlignRight | Qt::AlignVCenter);
    m_view->gridModel()->setColumnAlignment(tools::SpeedColumn::MinsPerKm, Qt::AlignRight | Qt::AlignVCenter);
    m_view->setColumnWidth(tools::SpeedColumn::Name, 220);

    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseBtn"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &TPerForm::CloseBtnClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    resize(440, 420);
}

void TPerForm::showFor(const core::Event &event)
{
    m_table = tools::speedTable(event);
    m_view->refresh();
    // The Name column width is applied again after each refresh, the same as in the constructor.
    m_view->setColumnWidth(tools::SpeedColumn::Name, 220);
    exec();
}

void TPerForm::CloseBtnClick()
{
    // Close rejects the dialog; showFor does not look at the result of exec.
    reject();
}
