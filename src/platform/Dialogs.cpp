#include "platform/Dialogs.h"

namespace zorv {

QString NotAnIntegerMessage(const QString& text) {
    return QStringLiteral("'%1' は整数ではありません").arg(text);
}

}  // namespace zorv
