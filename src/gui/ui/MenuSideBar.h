#pragma once

#include <QWidget>

// The name of a pop-up menu, written up its left edge.
class MenuSideBar : public QWidget
{
    Q_OBJECT

public:
    explicit MenuSideBar(const QString &text, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
