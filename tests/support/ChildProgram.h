#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <signal.h>

// A program of the tests started in a child process on the offscreen platform, its output read
// apart from its errors; killed outright, as a crash or a power cut would end it, when it goes.
class ChildProgram
{
public:
    ChildProgram(const QString &executable, const QStringList &arguments)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(environment);
        m_process.start(executable, arguments);
    }
    ~ChildProgram() { kill(); }
    ChildProgram(const ChildProgram &) = delete;
    ChildProgram &operator=(const ChildProgram &) = delete;

    QProcess &process() { return m_process; }

    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};
