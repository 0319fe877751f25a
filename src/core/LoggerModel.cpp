/*
 * Stores each reported value before emitting its signal, so a directly connected slot that reads
 * the model back gets the new value.
 */
#include "core/LoggerModel.h"

#include <QCoreApplication>

namespace zorv {

// Writes the array directly, so construction emits no textChanged.
LoggerModel::LoggerModel(QObject* parent) : QObject(parent) {
    texts_[Index(Text::UnitNumber)] = QStringLiteral("00");
    texts_[Index(Text::StartYear)] = QStringLiteral("20XX");
}

// The text itself is the lookup key; Qt returns it unchanged when no translation exists.
QString LoggerModel::Shown(const QString& text) {
    return QCoreApplication::translate("LoggerModel", text.toUtf8().constData());
}

void LoggerModel::Set(Text field, const QString& text) {
    texts_[Index(field)] = text;
    emit textChanged(field, text);
}

void LoggerModel::SetBuzzerShowsOn(bool on) {
    buzzerShowsOn_ = on;
    emit buzzerChanged(on);
}

void LoggerModel::SetThresholdDetect(bool on) {
    thresholdDetect_ = on;
    emit thresholdDetectChanged(on);
}

}  // namespace zorv
