// The live results module's one way in: the program finds this function by its name when Live
// Results is first switched on.

#include "LiveServer.h"
#include "LiveService.h"
#include "QrCodeImage.h"

namespace {

std::unique_ptr<LiveService> makeServer(const core::Event &event, live::LiveSite::PressFinish pressFinish,
                                        QByteArray padKey)
{
    return std::make_unique<LiveServer>(event, std::move(pressFinish), std::move(padKey));
}

const LiveModule module{makeServer, networkAddress, qrCodeImage};

} // namespace

extern "C" Q_DECL_EXPORT const LiveModule *quillfenLiveModule()
{
    return &module;
}
