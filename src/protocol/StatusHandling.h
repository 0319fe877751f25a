#pragma once
// The logger's status lines into the logger model, its texts and values. A
// status line never sends anything; the front ends show the model.
#include <string_view>

#include "protocol/StatusLine.h"

namespace zorv {

class LoggerModel;
class Dialogs;

class StatusHandling {
public:
    StatusHandling(LoggerModel& model, Dialogs& dialogs);

    // One LF line outside live monitoring: the firmware marker test for
    // plain lines, the status keys for "@" lines.
    void HandleLine(std::string_view line);
    void Apply(const StatusEffect& fx);

private:
    LoggerModel& model_;
    Dialogs& dialogs_;
};

}  // namespace zorv
