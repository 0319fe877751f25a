#pragma once
// Sends the catalogue's commands (protocol/Commands.h) over a link session
// with the standard send sequence:
//   1. check the guard; a failed guard does nothing and says nothing;
//   2. optionally clear the listing;
//   3. open the port (nothing when already open);
//   4. write the letters followed by the encoded argument, in one write;
//   5. optionally store the follow-up in the first follow-up slot;
//   6. optionally stop the poll timer.
// An argument that cannot be encoded (a text that is not a number) throws
// PlatformError at step 4: the port stays open, nothing is written, no
// follow-up is stored and the poll timer keeps running.
#include <functional>
#include <string>

#include "protocol/Commands.h"

namespace zorv {

class LinkSession;

class CommandSet {
public:
    explicit CommandSet(LinkSession& session) : session_(session) {}

    using Argument = std::function<std::string()>;

    bool GuardPasses(Guard guard) const;
    // Runs the standard send sequence; false when the guard failed.
    bool Send(const Command& command, const Argument& argument = {});

private:
    LinkSession& session_;
};

}  // namespace zorv
