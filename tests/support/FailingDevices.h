#pragma once

#include <QByteArray>
#include <QIODevice>

#include <cstring>

// Devices that fail part-way, as a failing disk, a full disk or a network share does.

// Hands out its bytes until a number of them have been read, then fails.
class FailingReadDevice : public QIODevice
{
public:
    FailingReadDevice(const QByteArray &bytes, qint64 failAfter) : m_bytes(bytes), m_failAfter(failAfter) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_position >= m_failAfter) {
            setErrorString(QStringLiteral("Disk read failed"));
            return -1;
        }
        const qint64 count = qMin(maxSize, m_failAfter - m_position);
        std::memcpy(data, m_bytes.constData() + m_position, size_t(count));
        m_position += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_failAfter = 0;
    qint64 m_position = 0;
};

// Takes bytes until a number of them is reached, then fails as a full disk does.
class FailingWriteDevice : public QIODevice
{
public:
    explicit FailingWriteDevice(qint64 failAfter) : m_failAfter(failAfter) {}
    QByteArray taken;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (taken.size() >= m_failAfter) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 count = qMin(size, m_failAfter - taken.size());
        taken.append(data, qsizetype(count));
        return count;
    }

private:
    qint64 m_failAfter;
};
