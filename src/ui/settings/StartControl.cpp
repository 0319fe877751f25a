#include "ui/settings/StartControl.h"

#include <QComboBox>
#include <QCoreApplication>

#include "core/LoggerModel.h"
#include "platform/Dialogs.h"
#include "settings/ScheduledStart.h"
#include "ui/widgets/ComboBoxEvents.h"

namespace zorv {
namespace {

enum class StartChoice { None, NewStart, Sleep, Start, Scheduled };

struct StartText {
    const char* context;  // of the text's translation
    const char* text;     // the design's text, the translation's source
    StartChoice choice;
};

// The selector's items, in the order it offers them.
constexpr StartText kStartItems[] = {
    {"StartControl", QT_TRANSLATE_NOOP("StartControl", "今すぐ開始"), StartChoice::NewStart},
    {"StartControl", QT_TRANSLATE_NOOP("StartControl", "Sleep"), StartChoice::Sleep},
    {"StartControl", QT_TRANSLATE_NOOP("StartControl", "予約開始"), StartChoice::Scheduled},
};
// Texts that are no item but act when the field shows them: the logger's
// run state as the status display writes it, and the scheduled start marked
// with "*". The design's text and the one shown in the user's language both
// count, so a text acts the same in either language.
constexpr StartText kOtherStartTexts[] = {
    {"LoggerModel", "開始", StartChoice::Start},  // "@s" reports a running logger
    {"StartControl", "予約開始", StartChoice::Scheduled},
};

bool Shows(const QString& field, const StartText& t, const QString& suffix = {}) {
    return field == QString::fromUtf8(t.text) + suffix ||
           field == QCoreApplication::translate(t.context, t.text) + suffix;
}

StartChoice ChoiceOf(const QComboBox& box) {
    const int item = SelectedItemIndex(box);
    if (item >= 0 && item < int(std::size(kStartItems))) return kStartItems[item].choice;
    const QString field = box.currentText();
    for (const StartText& t : kStartItems)
        if (Shows(field, t)) return t.choice;
    if (Shows(field, kOtherStartTexts[0])) return StartChoice::Start;
    if (Shows(field, kOtherStartTexts[1], QStringLiteral("*"))) return StartChoice::Scheduled;
    return StartChoice::None;
}

}  // namespace

StartControl::StartControl(Form1Context& ctx, Widgets widgets) : ctx_(ctx), ui_(widgets) {}

void StartControl::ComboBox4Change() {
    LoggerValues& s = ctx_.model.Values();
    if (!ctx_.operations.AcceptsStart()) return;
    switch (ChoiceOf(*ui_.ComboBox4)) {
        case StartChoice::NewStart:
            ctx_.operations.NewStart();
            break;
        case StartChoice::Sleep:
            ctx_.operations.Sleep();
            break;
        case StartChoice::Start:
            ctx_.operations.StartNow();
            break;
        case StartChoice::Scheduled:
            if (s.reservationState == 0) {
                s.reservationState = 2;  // the dialog's OK sends it
                if (ShowForm5) ShowForm5();
                return;
            }
            SendScheduledStart();
            break;
        case StartChoice::None:
            break;  // any other text sends nothing
    }
}

QStringList StartControl::SelectorItems() {
    QStringList items;
    for (const StartText& t : kStartItems) items << QCoreApplication::translate(t.context, t.text);
    return items;
}

void StartControl::SendScheduledStart() {
    const ScheduledStartOutcome outcome = ctx_.operations.ScheduleStart();
    if (outcome.problem) ctx_.dialogs.ShowMessage(QCoreApplication::translate("ReservationRules", outcome.problem));
}

void StartControl::Button2Click() { ctx_.operations.NewStart(); }

void StartControl::Button7Click() { ctx_.operations.Service(ServiceAction::On); }

void StartControl::Button14Click() { ctx_.operations.Service(ServiceAction::StandBy); }

void StartControl::Label25DblClick() {
    if (ShowForm5) ShowForm5();
}

void StartControl::Label26DblClick() { ctx_.operations.Service(ServiceAction::TimeDisplayNow); }

void StartControl::Label30Click() {
    if (ShowForm6) ShowForm6();
}

}  // namespace zorv
