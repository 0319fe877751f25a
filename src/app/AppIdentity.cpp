#include "app/AppIdentity.h"

#include <QGuiApplication>

namespace zorv {

void SetApplicationIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("ZORV_UPDATER"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zorv-updater"));  // its desktop entry and icon
}

}  // namespace zorv
