#pragma once

#include "engine/live/LiveSite.h"

#include <QByteArray>
#include <QByteArrayView>

namespace live {

// What the server needs to know of the requests on one connection before anything parses them:
// where each ends, so that requests sent one after another in one write are answered one by one;
// whether the connection stays open after the answer; whether the phone waits for "100 Continue"
// before it sends the body; and whether only the head of the answer is wanted.

struct RequestFrame
{
    enum class Status { Incomplete, Whole, Refused };
    Status status = Status::Incomplete;
    qsizetype length = 0;         // Whole: the request's bytes, head and body
    bool keepAlive = true;        // HTTP/1.1 without "Connection: close"
    bool expectsContinue = false; // "Expect: 100-continue" with a body still to come
    bool headOnly = false;        // HEAD
    int refusal = 0;              // Refused: the status the request is answered with
};

// The first request in received, held to maxBytes for its head and body together.
RequestFrame frameRequest(QByteArrayView received, qsizetype maxBytes);

// The answer to a request refused before the site saw it, with the frame's refusal status.
Reply framingRefusal(int status);

// The status line and header fields of an answer, up to and with the empty line that ends them.
// The body's length is given whatever is sent after it (a HEAD answer sends none); closing adds
// "Connection: close".
QByteArray answerHead(const Reply &reply, bool closing);

// The interim answer to a request that waits before it sends its body.
inline constexpr char ContinueAnswer[] = "HTTP/1.1 100 Continue\r\n\r\n";

} // namespace live
