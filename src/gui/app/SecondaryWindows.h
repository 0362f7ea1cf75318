#pragma once

#include "engine/registration/MemberList.h"

#include <QString>
#include <QStringList>

namespace core {
struct Event;
class Prompter;
} // namespace core
class QWidget;
class TEntryv5Frm;
class TGMgrFrm;
class TPerForm;
class TRefusedFrm;
class TResv5Frm;
class TStillOutFrm;
class TTimeDlg;

// The windows beside the main window. Each is built the first time it is asked for, parented to
// the main window, and from then on lives for the whole run, so that its boxes and captions carry
// over between openings. Building them only when used keeps them out of the program's start-up;
// the member name list that the Add Entrant dialog works on is still read at start-up.
class SecondaryWindows
{
public:
    SecondaryWindows(QWidget *owner, const QString &programDir, core::Prompter &prompter);

    registration::MemberList::LoadOutcome loadMemberList();
    const registration::MemberList &members() const { return m_members; }

    TEntryv5Frm *entry();
    TResv5Frm *results();
    TPerForm *speeds();
    TTimeDlg *timeCalc();
    TStillOutFrm *stillOut();
    TGMgrFrm *groups();
    TRefusedFrm *refused();
    // The result files saved in this run that no longer match the event's results.
    QStringList staleResultFiles(const core::Event &event) const;

private:
    QWidget *m_owner;
    core::Prompter &m_prompter;
    registration::MemberList m_members;

    TEntryv5Frm *m_entry = nullptr;
    TResv5Frm *m_results = nullptr;
    TPerForm *m_speeds = nullptr;
    TTimeDlg *m_timeCalc = nullptr;
    TStillOutFrm *m_stillOut = nullptr;
    TGMgrFrm *m_groups = nullptr;
    TRefusedFrm *m_refused = nullptr;
};
