#pragma once
// The window's "5ms" button: asks how many seconds to capture and runs the
// online capture; pressed again while the stream runs it ends the capture
// with the rows so far. A capture that the logger's silence ended is told to
// the user with the samples that came.
#include "ui/main/Form1Context.h"

namespace zorv {

class CaptureControl {
public:
    explicit CaptureControl(Form1Context& ctx);
    ~CaptureControl();
    CaptureControl(const CaptureControl&) = delete;
    CaptureControl& operator=(const CaptureControl&) = delete;

    void Button40Click();

private:
    void ShowEnd(const CaptureOutcome& outcome);

    Form1Context& ctx_;
    QMetaObject::Connection ended_;
};

}  // namespace zorv
