#pragma once

#include <QtGlobal>

namespace testsupport
{

// A fixed sequence of numbers (xorshift), so that a difference a generated
// fixture shows once it shows again.
class Dice
{
public:
    explicit Dice(quint64 seed)
        : m_state(seed)
    {
    }
    int below(int n)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return int(m_state % quint64(n));
    }

private:
    quint64 m_state;
};

} // namespace testsupport
