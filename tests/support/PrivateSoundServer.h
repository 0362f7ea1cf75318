#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

// A PulseAudio server of its own, with one silent output ("nullsink") whose sound can be
// recorded back, for hearing what the program plays without a sound card or the user's own
// server. While it runs, PULSE_SERVER points this process at it.
class PrivateSoundServer
{
public:
    PrivateSoundServer();
    ~PrivateSoundServer();

    bool isRunning() const { return m_problem.isEmpty(); }
    // Why it is not running: "pulseaudio is not installed", or what the server said.
    QString problem() const { return m_problem; }

private:
    QTemporaryDir m_runtime;
    QProcess m_server;
    QByteArray m_previousAddress;
    QString m_problem;
};

// Records what the private server's output plays, on a thread of its own, from the moment it is
// made until it is dropped.
class OutputListener
{
public:
    OutputListener();
    ~OutputListener();

    // Whether the recording runs.
    bool isListening() const { return m_listening; }
    // The steady clock (steadyNowNs) when the first sound was read back, less the samples that
    // came after it in its slice; -1 while nothing has been heard.
    qint64 firstHeardNs() const { return m_firstHeardNs; }
    // Stops the recording and gives the 16-bit mono samples heard from the first sound on, at
    // SampleRate.
    QByteArray stop();

    static constexpr int SampleRate = 44100;
    // std::chrono::steady_clock now, in nanoseconds: the clock firstHeardNs is read on.
    static qint64 steadyNowNs();

private:
    void record();

    std::atomic<bool> m_listening{false};
    std::atomic<bool> m_stopped{false};
    std::atomic<qint64> m_firstHeardNs{-1};
    QByteArray m_heard; // written by the thread until it has ended
    std::thread m_thread;
};
