#pragma once
// The main window's firmware panel: the loader exchange, with the carried
// image shown in Memo2 and its progress in the window's strip.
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
};

}  // namespace zorv
