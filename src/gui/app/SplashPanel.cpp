#include "SplashPanel.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// Word-wrapped rich text, laid out once for each width it is shown or asked about. A rich text
// label lays its whole document out anew, shaping every word, each time its size is asked and
// each time it paints; while the main window takes its first size that is dozens of times over,
// and it was most of the start-up's text work. Its text is its accessible name, as a label's is.
class SplashText : public QWidget
{
public:
    SplashText(const QString &html, QWidget *parent) : QWidget(parent)
    {
        m_document.setDocumentMargin(0);
        m_document.setDefaultFont(font());
        m_document.setHtml(html);
        setAccessibleName(m_document.toPlainText());
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }

    // Until the text is shown the panel's layout asks at widths the window has not settled on:
    // the tabs give their pages their size only once shown, after the panel has laid itself out in
    // a stale one. It is told the height last known, and asks again once the text is shown.
    int heightForWidth(int width) const override
    {
        if (!isVisible())
            return m_laidOutHeight;
        auto known = m_heights.constFind(width);
        if (known == m_heights.cend())
            known = m_heights.insert(width, qCeil(laidOutAt(width).height()));
        return *known;
    }

    // Its height follows its width, which the layout asks for once the width is known: the hints
    // lay nothing out, and give the height at the width last laid out.
    QSize sizeHint() const override { return {MinimumWidth, m_laidOutHeight}; }
    QSize minimumSizeHint() const override { return {MinimumWidth, 0}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        laidOutAt(width());
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
        m_document.documentLayout()->draw(&painter, context);
    }

    void showEvent(QShowEvent *event) override
    {
        updateGeometry();
        QWidget::showEvent(event);
    }

    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange) {
            m_document.setDefaultFont(font());
            m_laidOutWidth = -1;
            m_heights.clear();
        }
        QWidget::changeEvent(event);
    }

private:
    static constexpr int MinimumWidth = 200;

    // The document's size when laid out at the width; it is laid out again only when the width
    // differs from the one it was last laid out at.
    QSizeF laidOutAt(int width) const
    {
        if (width != m_laidOutWidth) {
            m_document.setTextWidth(width);
            m_laidOutWidth = width;
            m_laidOutHeight = qCeil(m_document.size().height());
        }
        return m_document.size();
    }

    mutable QTextDocument m_document;
    mutable int m_laidOutWidth = -1;
    mutable int m_laidOutHeight = 0;
    mutable QHash<int, int> m_heights;
};

QWidget *textLabel(const QString &html, QWidget *parent)
{
    return new SplashText(html, parent);
}

} // namespace

QString lidSettingsPlace(const QString &currentDesktop)
{
    struct Desktop
    {
        const char *name;
        const char *place;
    };
    // The desktops Debian offers at installation, where each sets what closing the lid does.
    static const Desktop desktops[] = {
        {"GNOME", "GNOME Tweaks - General - \"Suspend when laptop lid is closed\" (switched off)"},
        {"KDE", "System Settings - Power Management - \"When laptop lid closed\""},
        {"XFCE", "Settings - Power Manager - \"When laptop lid is closed\""},
        {"X-Cinnamon", "System Settings - Power Management - \"When the lid is closed\""},
        {"MATE", "Control Center - Power Management - \"When laptop lid is closed\""},
        {"LXQt", "LXQt Configuration Center - Power Management - Lid Watcher"},
        {"LXDE", "the power manager of the desktop's Preferences menu"},
    };
    for (const QString &part : currentDesktop.split(u':', Qt::SkipEmptyParts))
        for (const Desktop &desktop : desktops)
            if (part.compare(QLatin1String(desktop.name), Qt::CaseInsensitive) == 0)
                return QString::fromUtf8(desktop.place);
    return QStringLiteral("the power settings of the desktop");
}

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
                                               "<li>The help is built into the program: press F1, or the "
                                               "help button.</li></ul>"),
                                this));
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("VersionLbl"));
    layout->addWidget(m_version);
    layout->addWidget(textLabel(
        QStringLiteral("<p style=\"color:red\">Warning: Do not close the Notebook lid while timing is in progress!!"
                       "&nbsp; If you do so the timing process will be interrupted - this can be avoided by "
                       "choosing &quot;Do nothing&quot; for closing the lid in ") +
            lidSettingsPlace(qEnvironmentVariable("XDG_CURRENT_DESKTOP")).toHtmlEscaped() +
            QStringLiteral(
                "</p>"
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
