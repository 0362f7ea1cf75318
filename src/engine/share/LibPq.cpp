/*
 * Loads libpq by name on first use and resolves the entry points the program calls into one LibPq
 * table. load() fills the table and, through the library wrapper, records whether it is usable.
 * libPq() keeps that outcome in a function-local static and hands out either the table or the
 * reason it failed.
 */
#include "LibPq.h"

#include "engine/core/LoadedLibrary.h"

namespace share {

namespace {

// The library's soname: the version of its interface the program was built against.
constexpr int LibPqVersion = 5;

struct Loaded
{
    LibPq functions{};
    QString error;
};

Loaded load()
{
    core::LoadedLibrary library(QStringLiteral("pq"), LibPqVersion);
    Loaded loaded;
    LibPq &pq = loaded.functions;
    library.resolve("PQconninfoParse", pq.conninfoParse);
    library.resolve("PQconninfoFree", pq.conninfoFree);
    library.resolve("PQfreemem", pq.freemem);
    library.resolve("PQconnectdbParams", pq.connectdbParams);
    library.resolve("PQstatus", pq.status);
    library.resolve("PQerrorMessage", pq.errorMessage);
    library.resolve("PQsetNoticeProcessor", pq.setNoticeProcessor);
    library.resolve("PQsocket", pq.socket);
    library.resolve("PQfinish", pq.finish);
    library.resolve("PQexecParams", pq.execParams);
    library.resolve("PQresultStatus", pq.resultStatus);
    library.resolve("PQresultErrorField", pq.resultErrorField);
    library.resolve("PQntuples", pq.ntuples);
    library.resolve("PQgetvalue", pq.getvalue);
    library.resolve("PQgetlength", pq.getlength);
    library.resolve("PQclear", pq.clear);
    library.resolve("PQconsumeInput", pq.consumeInput);
    library.resolve("PQnotifies", pq.notifies);
    // libPq() treats an empty reason as usable; any other text makes every call fail.
    loaded.error = library.unusable(QStringLiteral("PostgreSQL's client library"));
    return loaded;
}

} // namespace

const LibPq *libPq(QString &error)
{
    // Loaded once, whichever thread asks first.
    static const Loaded loaded = load();
    // A failed load is never retried. The static keeps the reason for the rest of the run, and
    // every later caller receives it again.
    if (!loaded.error.isEmpty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

} // namespace share
