#pragma once
// Every event handler runs through RunHandler: an error the platform raised
// (a port that will not open, a text that is not an integer) ends the handler
// and is shown in the standard error box; the program carries on.
#include <QCoreApplication>
#include <QString>
#include <exception>
#include <utility>

#include "platform/Dialogs.h"

namespace zorv {

template <class F>
void RunHandler(Dialogs& dialogs, F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (const std::exception& e) {
        dialogs.ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        dialogs.ShowError(QCoreApplication::translate("RunHandler", "Unknown error"));
    }
}

}  // namespace zorv
