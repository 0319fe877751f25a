/*
 * Fills the four number fields, loads them from the model's reservation text and writes that text
 * back on OK. Two values link the handlers: pendingDay_ carries a checked day from ComboBox2Change
 * to the next Timer1Timer tick, and shownStamp_ keeps the reservation as loaded so that
 * Button1Click can compare the choice with it. StartControl sets reservationState to 2 before it
 * opens the dialog, and a confirmed OK answers that by running sendScheduledStart_.
 */
#include "ui/settings/ReservationDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QStringList>

#include "core/LoggerModel.h"
#include "platform/Convert.h"
#include "platform/Dialogs.h"
#include "settings/ReservationRules.h"
#include "ui/settings/TForm5.h"
#include "ui/widgets/DialogPlacement.h"

namespace zorv {
namespace {

// A message of the reservation rules in the user's language.
QString RuleMessage(const char* message) { return QCoreApplication::translate("ReservationRules", message); }

// Both ends are included and numbers below ten get a leading zero: first 1 and last 12 give "01",
// "02" and so on up to "12".
QStringList TwoDigitItems(int first, int last) {
    QStringList items;
    for (int i = first; i <= last; ++i) items << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return items;
}

}  // namespace

ReservationDialog::ReservationDialog(Form1Context& ctx, QWidget& mainWindow, TForm5& form,
                                     std::function<void()> sendScheduledStart)
    : ctx_(ctx), mainWindow_(mainWindow), form_(form), sendScheduledStart_(std::move(sendScheduledStart)) {}

// Call once per form: addItems appends, so a second call would double the lists. The hour and
// minute lists end with a second "00" after "23" and "59".
void ReservationDialog::FormCreate() {
    auto& ui = form_.ui;
    ui.ComboBox1->addItems(TwoDigitItems(1, 12));
    ui.ComboBox2->addItems(TwoDigitItems(1, 31));
    ui.ComboBox3->addItems(TwoDigitItems(0, 23) << QStringLiteral("00"));
    ui.ComboBox4->addItems(TwoDigitItems(0, 59) << QStringLiteral("00"));
    form_.Timer1.start();
}

// A dialog that is already visible is only raised, so what the user has typed stays. A hidden one
// is centred again and its fields are reloaded.
void ReservationDialog::Show() {
    if (!form_.isVisible()) {
        CentreOn(form_, mainWindow_.frameGeometry());
        ShowDialog(form_);
        FormShow();
    } else {
        ShowDialog(form_);
    }
}

void ReservationDialog::FormShow() {
    auto& ui = form_.ui;
    const ReservationFields f = SplitReservationText(ctx_.model.Values().reservationText);
    ui.ComboBox1->setEditText(f.month);
    ui.ComboBox2->setEditText(f.day);
    ui.ComboBox3->setEditText(f.hour);
    ui.ComboBox4->setEditText(f.minute);
    // A day typed before the dialog was last closed would otherwise overwrite
    // the reservation's day at the next timer tick.
    pendingDay_ = 0;
    shownStamp_ = PackedStamp(StrToInt(f.month), StrToInt(f.day), StrToInt(f.hour), StrToInt(f.minute));
}

bool ReservationDialog::KeyPress(QComboBox* field, QChar typed) {
    if (typed < u'0' || typed > u'9') return false;
    const QString text = field->currentText();
    const QString normalised = NormaliseField(text);
    if (normalised != text) field->setEditText(normalised);
    return true;
}

void ReservationDialog::ComboBox2Change() {
    const int month = StrToInt(form_.ui.ComboBox1->currentText());
    const int day = StrToInt(form_.ui.ComboBox2->currentText());
    // Zero means that nothing is pending, so a day that reads as 0 makes the timer skip the field
    // unless the verdict supplies a correction. With 31 typed and a correctedDay of 28,
    // pendingDay_ goes from 31 to 28 and the next tick writes 28.
    pendingDay_ = day;
    const DayVerdict verdict = CheckDay(month, day);
    if (verdict.message) ctx_.dialogs.ShowMessage(RuleMessage(verdict.message));
    if (verdict.correctedDay) pendingDay_ = verdict.correctedDay;
}

void ReservationDialog::Timer1Timer() {
    if (pendingDay_ == 0) return;
    const QString text = DayFieldText(pendingDay_);
    // Rewriting an unchanged field would only disturb the user's selection.
    if (form_.ui.ComboBox2->currentText() != text) form_.ui.ComboBox2->setEditText(text);
}

void ReservationDialog::Button1Click() {
    LoggerValues& s = ctx_.model.Values();
    auto& ui = form_.ui;
    const ReservationFields f{ui.ComboBox1->currentText(), ui.ComboBox2->currentText(), ui.ComboBox3->currentText(),
                              ui.ComboBox4->currentText()};
    const std::int64_t chosen = PackedStamp(StrToInt(f.month), StrToInt(f.day), StrToInt(f.hour), StrToInt(f.minute));
    const QString text = JoinReservationText(f);
    // This check comes before every change to the model, so a rejected text leaves the old
    // reservation and its state as they were.
    if (const char* problem = ReservationTextProblem(text)) {
        ctx_.dialogs.ShowMessage(RuleMessage(problem));
        return;  // nothing stored; the dialog stays open
    }
    // The notices only inform: after either of them the reservation is still stored and the dialog
    // closes.
    switch (NoticeFor(chosen, shownStamp_)) {
        case ReservationNotice::NextYear:
            ctx_.dialogs.ShowMessage(RuleMessage(kNextYearNotice));
            break;
        case ReservationNotice::FarAhead:
            ctx_.dialogs.ShowMessage(RuleMessage(kFarAheadNotice));
            break;
        case ReservationNotice::None:
            break;
    }
    s.reservationText = text;
    form_.hide();
    ctx_.model.Set(LoggerModel::Text::Reservation, s.reservationText);
    // State 2 means the start selector is waiting for this OK. It becomes 1 before the callback
    // runs, so the callback already sees a confirmed reservation.
    if (s.reservationState == 2) {
        s.reservationState = 1;
        if (sendScheduledStart_) sendScheduledStart_();
    }
    // State 1 also follows when the dialog was opened without the selector. The selector's
    // scheduled start then sends directly instead of opening the dialog, which it does only in
    // state 0.
    s.reservationState = 1;
}

}  // namespace zorv
