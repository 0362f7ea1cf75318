#pragma once

#include "gui/ui/ToneStream.h"

// A tone through PulseAudio's simple API, which PipeWire's desktops serve too.
//
// The simple API blocks, so each tone is written by a thread of its own: it connects, writes the
// samples in slices of a few milliseconds and waits for the server to have played them. The
// window thread only reads how far it got. A stream dropped while sounding tells its thread to
// stop after the slice it is writing and never waits for it, so a sound server that hangs can
// hold up nothing but that thread.
class PulseToneStream final : public ToneStream
{
public:
    PulseToneStream();
    ~PulseToneStream() override;

    bool start(QByteArray samples) override;
    qint64 playedUSecs() const override;
    bool failed() const override;
    QString problem() const override;

    // How much sound the server keeps ahead of what is heard: small, so a tone sounds at once.
    static constexpr int BufferMs = 40;

    // How far the tone got, shared with the thread that writes it.
    struct Progress;

private:
    std::shared_ptr<Progress> m_progress;
};
