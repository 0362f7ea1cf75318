#pragma once

#include "engine/event/Session.h"

// The run a session holds, for tests and benchmarks to set their fixtures up in (a clock of their
// own, details, tables filled at once). No view of the program has this: the windows read the
// event, and only commands change it.
struct SessionFixture
{
    static core::RunData &run(event::Session &session) { return session.m_run; }
};

inline core::RunData &fixtureRun(event::Session &session)
{
    return SessionFixture::run(session);
}

inline core::Event &fixtureEvent(event::Session &session)
{
    return SessionFixture::run(session).event;
}
