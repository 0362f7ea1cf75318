#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// A window's control by its objectName; fails the test when there is none.
template<typename T> T *control(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        QTest::qFail(qPrintable(QStringLiteral("no control %1").arg(QLatin1String(name))), __FILE__, __LINE__);
    return found;
}
