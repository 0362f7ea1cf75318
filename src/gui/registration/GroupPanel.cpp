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
    // The list takes the room the page gives it: its longest name never widens the window.
    m_list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_list->setMinimumContentsLength(12);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("GOKBtn"));
    connect(ok, &QPushButton::clicked, this, &GroupPanel::okClicked);
    auto *layout = new QHBoxLayout(this);
    // Its words wrap rather than widen the page's bottom row, and the window with it.
    auto *guide = new QLabel(QStringLiteral("Select Group Members and Click OK"), this);
    guide->setWordWrap(true);
    layout->addWidget(guide);
    layout->addWidget(m_list, 1);
    layout->addWidget(ok);
}
