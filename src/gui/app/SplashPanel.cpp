#include "SplashPanel.h"

#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A word-wrapped rich text that remembers its height at each width it was asked about. While the
// main window takes its first size the layouts ask the same widths many times over, and a rich
// text label lays its whole document out anew, shaping every word, at each asking.
class WrappedTextLabel : public QLabel
{
public:
    WrappedTextLabel(const QString &html, QWidget *parent) : QLabel(html, parent)
    {
        setTextFormat(Qt::RichText);
        setWordWrap(true);
    }

    int heightForWidth(int width) const override
    {
        auto known = m_heights.constFind(width);
        if (known == m_heights.cend())
            known = m_heights.insert(width, QLabel::heightForWidth(width));
        return *known;
    }

protected:
    void changeEvent(QEvent *event) override
    {
        // Another font, style or margin wraps the text differently.
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::ContentsRectChange:
            m_heights.clear();
            break;
        default:
            break;
        }
        QLabel::changeEvent(event);
    }

private:
    mutable QHash<int, int> m_heights;
};

QLabel *textLabel(const QString &html, QWidget *parent)
{
    return new WrappedTextLabel(html, parent);
}

} // namespace

SplashPanel::SplashPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("SplashPnl"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 24, 40, 24);
    layout->addWidget(textLabel(QStringLiteral("<h1>Another utility from the Brackenholt</h1>"), this));
    layout->addWidget(textLabel(
        QStringLiteral("<p>This is a program which will allow the user to</p><ul>"
                       "<li>Easily enter participant Details</li>"
                       "<li>Record precise Start and Finish Times</li>"
                       "<li>Calculate Time taken</li>"
                       "<li>Produce correctly formatted results for the Eventor results system</li>"
                       "<li>Generate Eventor Result Report in XML format.</li></ul>"
                       "<p style=\"color:red\">NOTE that the order of courses MUST be the same as the Eventor Event "
                       "Calendar order!</p>"),
        this));
    layout->addWidget(textLabel(QStringLiteral("<p><b>In this release</b></p><ul>"
                                               "<li>Runs on Linux desktops with Qt 6.</li>"
                                               "<li>Tables of several thousand participants stay quick.</li>"
                                               "<li>The help is built into the program: press the help "
                                               "button.</li></ul>"),
                                this));
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("VersionLbl"));
    layout->addWidget(m_version);
    layout->addWidget(textLabel(
        QStringLiteral("<p style=\"color:red\">Warning: Do not close the Notebook lid while timing is in progress!!"
                       "&nbsp; If you do so the timing process will be interrupted - this can be avoided by "
                       "selecting &quot;No Action&quot; in Windows Settings - Power Options </p>"
                       "<p style=\"color:red\">Do NOT enter a new participant directly in the Table - Always use the "
                       "Add Entrant button. Then simply start to type the surname of the new entrant. Other table "
                       "fields editing is okay</p>"),
        this));
    layout->addStretch(1);

    auto *dismiss = new QPushButton(QStringLiteral("DISMISS"), this);
    dismiss->setObjectName(QStringLiteral("DismissBtn"));
    connect(dismiss, &QPushButton::clicked, this, &SplashPanel::dismissed);
    layout->addWidget(dismiss, 0, Qt::AlignRight);
}

void SplashPanel::setVersion(const QString &version)
{
    m_version->setText(QStringLiteral("Version: ") + version);
}
