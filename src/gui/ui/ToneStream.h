#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// One tone sounding on an audio output: 16-bit signed mono samples at TonePlayer::SampleRate, in
// the machine's byte order. This is where a platform plugs in its own sound: TonePlayer times the
// signal and only hands each tone to a stream.
class ToneStream
{
public:
    // Stops the sound at once, without waiting for the output.
    virtual ~ToneStream() = default;
    // Starts sounding the samples and returns at once; false when nothing will sound.
    virtual bool start(QByteArray samples) = 0;
    // How much of the samples has been heard, in microseconds.
    virtual qint64 playedUSecs() const = 0;
    // Whether the output gave up on the samples (no sound server, a device that went away).
    virtual bool failed() const = 0;
    // Why it gave up, in a few words, once failed() is true; empty where the output does not say.
    virtual QString problem() const { return {}; }
};

// Makes the stream of one tone; may give none where there is no way to sound at all.
using ToneStreamFactory = std::function<std::unique_ptr<ToneStream>()>;

// The system's own sound output: PulseAudio, or PipeWire, which serves the same protocol. A
// platform without either gives its own stream here.
std::unique_ptr<ToneStream> makeSystemToneStream();
