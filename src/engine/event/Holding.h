#pragma once

namespace event {

// Holds inputs back while the session does something of its own that may ask the operator, or
// applies what a shared event's log brought.
class Holding
{
public:
    explicit Holding(int &depth) : m_depth(depth) { ++m_depth; }
    ~Holding() { --m_depth; }
    Holding(const Holding &) = delete;
    Holding &operator=(const Holding &) = delete;

private:
    int &m_depth;
};

} // namespace event
