#include "app/AppIdentity.h"

#include <QCoreApplication>

namespace zorv {

void SetApplicationIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("ZORV_UPDATER"));
}

}  // namespace zorv
