#pragma once
// Mirrors the logger's status lines into the main window. Setting the
// display never sends anything, except that a real change of CheckBox2 runs
// its click handler, as a user's click would.
#include <string_view>

#include "ui/main/Form1Context.h"
#include "protocol/StatusLine.h"

namespace zorv {

class StatusDisplay {
public:
    explicit StatusDisplay(Form1Context& ctx);

    // One LF line outside live monitoring (the firmware marker test for
    // plain lines, the status keys for "@" lines).
    void HandleLine(std::string_view line);
    void Apply(const StatusEffect& fx);

private:
    Form1Context& ctx_;
};

}  // namespace zorv
