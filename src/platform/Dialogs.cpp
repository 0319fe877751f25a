/*
 * Builds the translatable not-an-integer message with the rejected text between its quotes.
 */
#include "platform/Dialogs.h"

#include <QCoreApplication>

namespace zorv {

QString NotAnIntegerMessage(const QString& text) {
    return QCoreApplication::translate("Dialogs", "'%1' は整数ではありません").arg(text);
}

}  // namespace zorv
