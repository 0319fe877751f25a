#pragma once
// The main window's firmware panel: the loader exchange, with the carried
// image shown in Memo2 and its progress in the window's strip.
#include <QPointer>

#include "firmware/FirmwareLoader.h"
#include "ui/main/Form1Context.h"
#include "ui/main/SharedParts.h"

class QPlainTextEdit;

namespace zorv {

class FirmwareUpdate : public FirmwareLoader {
    Q_OBJECT
public:
    FirmwareUpdate(Form1Context& ctx, QPlainTextEdit& memo2, ProgressStrip& progress,
                   FirmwareImage image = CarriedFirmwareImage(), QObject* parent = nullptr);

    // Puts the image's lines into Memo2 now, if they are not there yet.
    void ShowImage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QPlainTextEdit> memo2_;
    std::span<const std::string_view> lines_;
    bool shown_ = false;
};

}  // namespace zorv
