#pragma once
// The link to the logger: the poll tick that searches for it, connects to a
// newly found logger and sends the deferred work, and the link buttons.
#include <QString>

#include "ui/main/Form1Context.h"
#include "link/PortSearch.h"
#include "ui/main/ReceiveHooks.h"

namespace zorv {

// The port number in a port name: characters 4 to 8 read as decimal digits up
// to the first non-digit ("COM12" -> 12; "No Port" or a short text -> 0).
int PortNumberOf(const QString& portName);

class LinkControl {
public:
    LinkControl(Form1Context& ctx, ReceiveHooks& hooks);

    void Timer1Timer();    // one poll tick
    void Button4Click();   // connect: reopen the port and send the probe
    void Button42Click();  // release the serial ports
    void Button13Click();  // the system's device manager
    void Button22Click();  // retry during live monitoring

private:
    void ApplySearch(const PortSearchResult& result);
    void ShowDisconnected();
    void SendDeferredWork();

    Form1Context& ctx_;
    ReceiveHooks& hooks_;
};

}  // namespace zorv
