/*
 * Makes one button both start and stop the online capture, and reports a capture that silence
 * ended. The click only passes requests to the operations object; the end comes back through its
 * captureEnded signal, separately from the click.
 */
#include "ui/data/CaptureControl.h"

#include <QCoreApplication>
#include <optional>

#include "data/CaptureFormat.h"
#include "platform/Dialogs.h"

namespace zorv {

CaptureControl::CaptureControl(Form1Context& ctx) : ctx_(ctx) {
    // No receiver object bounds this connection, so the destructor must cut it before the captured
    // this dangles.
    ended_ = QObject::connect(&ctx_.operations, &LoggerOperations::captureEnded,
                              [this](const CaptureOutcome& outcome) { ShowEnd(outcome); });
}

CaptureControl::~CaptureControl() { QObject::disconnect(ended_); }

void CaptureControl::Button40Click() {
    if (ctx_.operations.StopCapture()) return;  // pressed again while streaming: list what has arrived
    if (!ctx_.operations.AskCaptureReading()) return;
    // The reading's answer arrives while the box waits.
    const std::optional<QString> typed = ctx_.dialogs.InputQuery(
        QCoreApplication::translate("OnlineCapture", "5msec"),
        QCoreApplication::translate("OnlineCapture", "オンラインデータ取得します。秒数を指定してください"),
        QStringLiteral("30"));
    // Cancelling starts no capture, though the reading has already been asked for.
    if (!typed) return;
    ctx_.operations.Capture(CaptureSeconds(typed->toStdString()));
}

void CaptureControl::ShowEnd(const CaptureOutcome& outcome) {
    if (outcome.end != CaptureOutcome::End::Silence) return;
    ctx_.dialogs.ShowMessage(
        QCoreApplication::translate("OnlineCapture", "The logger stopped sending: the capture ended with %1 samples.")
            .arg(outcome.samplesReceived));
}

}  // namespace zorv
