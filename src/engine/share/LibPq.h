#pragma once

#include <QString>

#include <libpq-fe.h>

namespace share {

// The functions of libpq that the program calls. The library is loaded by name the first time a
// shared event's database is opened rather than linked: with the Kerberos, LDAP and TLS libraries
// it brings it was most of the dynamic loader's work at every start-up, for a station that may
// never share an event.
struct LibPq
{
    decltype(&PQconninfoParse) conninfoParse;
    decltype(&PQconninfoFree) conninfoFree;
    decltype(&PQfreemem) freemem;
    decltype(&PQconnectdbParams) connectdbParams;
    decltype(&PQstatus) status;
    decltype(&PQerrorMessage) errorMessage;
    decltype(&PQsetNoticeProcessor) setNoticeProcessor;
    decltype(&PQsocket) socket;
    decltype(&PQfinish) finish;
    decltype(&PQexecParams) execParams;
    decltype(&PQresultStatus) resultStatus;
    decltype(&PQresultErrorField) resultErrorField;
    decltype(&PQntuples) ntuples;
    decltype(&PQgetvalue) getvalue;
    decltype(&PQgetlength) getlength;
    decltype(&PQclear) clear;
    decltype(&PQconsumeInput) consumeInput;
    decltype(&PQnotifies) notifies;
};

// libpq, loaded on the first call and kept for the rest of the run. Nothing when it cannot be
// loaded, with the reason in the operator's words.
const LibPq *libPq(QString &error);

} // namespace share
