#pragma once
// Everything the logger sends arrives here. The dispatcher gives the bytes to
// the online capture, the firmware loader, the handshake or the normal reply
// handling; frames replies into LF lines (CR ignored), answers ENQ with ACK,
// and at each '#' sends the next follow-up command or ends the exchange:
// closes the port and restarts a stopped poll timer at 1000 ms.
#include <string_view>

#include "ui/main/Form1Context.h"
#include "ui/main/ReceiveHooks.h"

namespace zorv {

class StatusHandling;

// The connected state the handshake leaves: "接続", the plugged picture, an
// empty listing, the device ready, the reservation text from the clock.
void ApplyConnectedState(Form1Context& ctx);

class ReceiveDispatcher {
public:
    ReceiveDispatcher(Form1Context& ctx, ReceiveHooks& hooks, StatusHandling& status);

    void ApdComPort1TriggerAvail(int count);

private:
    void Handshake();
    void NormalHandling();
    void LineEnd();
    bool ReplyEnd();  // true when the exchange is over
    void Append(char c);
    void TerminateLine();  // NUL at LineLength, kept inside the buffer

    Form1Context& ctx_;
    ReceiveHooks& hooks_;
    StatusHandling& status_;
};

}  // namespace zorv
