#pragma once
// The detection options block of the main window.
#include "core/Form1Context.h"

namespace zorv {

class CommandSet;

class DetectionOptions {
public:
    DetectionOptions(Form1Context& ctx, CommandSet& commands);

    // Runs after CheckBox2 changed state, by a click or from the program:
    // sends the opposite of the program's copy and puts box and copy in agreement.
    void CheckBox2Click();

private:
    Form1Context& ctx_;
    CommandSet& commands_;
};

}  // namespace zorv
