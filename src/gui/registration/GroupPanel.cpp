#include "GroupPanel.h"

#include "CheckedDropDown.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

GroupPanel::GroupPanel(QWidget *parent) : QFrame(parent), m_list(new CheckedDropDown(this))
{
    setObjectName(QStringLiteral("GPnl"));
    setFrameShape(QFrame::StyledPanel);
    m_list->setObjectName(QStringLiteral("GrpSelList"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("GOKBtn"));
    connect(ok, &QPushButton::clicked, this, &GroupPanel::okClicked);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select Group Members and Click OK"), this));
    layout->addWidget(m_list, 1);
    layout->addWidget(ok);
}
