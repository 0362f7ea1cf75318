#pragma once

#include <QLibrary>
#include <QString>

namespace core {

// A C library loaded by its name when the program first needs it rather than linked, so that a
// start-up does not pay for loading it, and its functions looked up by name. The library stays
// loaded for the rest of the run. The first failure, to load it or to find a function, is kept
// as the reason.
class LoadedLibrary
{
public:
    // name without "lib" or ".so", as the linker's -l takes it; version the soname's number.
    LoadedLibrary(const QString &name, int version)
        : m_library(name, version), m_soname(QStringLiteral("lib%1.so.%2").arg(name).arg(version))
    {
        if (!m_library.load())
            m_error = m_library.errorString();
    }

    template<typename Function> void resolve(const char *name, Function &function)
    {
        function = m_error.isEmpty() ? reinterpret_cast<Function>(m_library.resolve(name)) : nullptr;
        if (!function && m_error.isEmpty())
            m_error = m_library.errorString();
    }

    // Why the library cannot be used, what it was wanted for before its file's name ("PostgreSQL's
    // client library (libpq.so.5) cannot be used: ..."); empty while it and every function asked
    // for were found.
    QString unusable(const QString &wantedFor) const
    {
        return m_error.isEmpty() ? QString()
                                 : QStringLiteral("%1 (%2) cannot be used: %3").arg(wantedFor, m_soname, m_error);
    }

private:
    QLibrary m_library;
    QString m_soname;
    QString m_error;
};

} // namespace core
