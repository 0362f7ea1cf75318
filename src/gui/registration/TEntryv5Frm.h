#pragma once

#include "engine/registration/EntryForm.h"
#include "engine/registration/MemberList.h"

#include <QDialog>

class GridView;
namespace core {
class Prompter;
}
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStringListModel;

// The Add Entrant dialog: registers one participant, taken over from the member name list or
// as a new identity, or a group who go round together. It lives for the whole run; the main
// window reads its form after it closes with OK.
class TEntryv5Frm : public QDialog
{
    Q_OBJECT

public:
    // Used by the main window and SecondaryWindows, the tests and the screenshot tour.
    // Works on the member name list as it was read at start-up.
    TEntryv5Frm(registration::MemberList &members, core::Prompter &prompter, QWidget *parent = nullptr);

    const registration::MemberList &members() const { return m_members; }
    registration::EntryForm &form() { return m_form; }

    // The course and club lists offered, as the last Start Event left them.
    void setChoices(const QStringList &courses, const QStringList &clubs);

public slots:
    // The tests and the screenshot tour close the dialog as Escape does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void SurNameExit();
    void NoBtnClick();
    void OKBtnClick();
    void CancelBtnClick();
    void GrpCheckClick();
    void GrpMemNumChange(int size);
    void NextMemBtnClick();

private:
    // The dialog's parts, made in tab order.
    void createGroupSizeFields();
    void createMemberSearch();
    void createEntrantFields();
    void createNonMemberPanel();
    void createGroupDetails();
    QPushButton *createClosingButtons();
    void layOutDialog(QPushButton *cancel, QLabel *status);
    void connectControls(QPushButton *cancel);

    void readForm();
    void showForm();
    void showMembers();

    core::Prompter &m_prompter;
    registration::MemberList &m_members;
    registration::EntryForm m_form;

    QCheckBox *m_groupCheck;
    QLabel *m_groupSizeLabel;
    QSpinBox *m_groupSize;
    QComboBox *m_search;
    QStringListModel *m_searchModel;
    QPushButton *m_takeOver;
    QPushButton *m_newIdentity;
    QLineEdit *m_surname;
    QLineEdit *m_firstName;
    QCheckBox *m_nonMember;
    QComboBox *m_course;
    QComboBox *m_club;
    QComboBox *m_gender;
    QGroupBox *m_nonMemberPanel;
    QLineEdit *m_yob;
    QLineEdit *m_postCode;
    QWidget *m_groupDetails;
    GridView *m_groupGrid;
    QPushButton *m_next;
    QPushButton *m_ok;
};
