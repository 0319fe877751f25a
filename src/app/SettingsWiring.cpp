// The main window's settings controls beyond the recording selectors: start
// control and the reservation dialog, detection options, the adjustment and
// service column, the device-ID and wait-option dialogs, and the keyboard
// shortcut that opens the service column.
#include <QComboBox>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>

#include "app/TForm1.h"
#include "core/Handlers.h"
#include "ui/settings/DetectionOptions.h"
#include "ui/settings/IdWaitDialogs.h"
#include "ui/settings/ReservationDialog.h"
#include "ui/settings/ServiceCommands.h"
#include "ui/settings/StartControl.h"
#include "ui/settings/TForm3.h"
#include "ui/settings/TForm5.h"
#include "ui/settings/TForm6.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/ComboBoxEvents.h"
#include "ui/widgets/KeyPressFilter.h"

namespace zorv {
namespace {

// The window's design width: the service column ends at its right edge.
constexpr int kDesignClientWidth = 715;

}  // namespace

// The service column's key and the tips of the compact window's labels.
void TForm1::WireSettings() {
    // The service column lies beyond the compact window's edge and the border
    // is not sizable: the people who service loggers open it from the keyboard.
    auto* serviceKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this);
    serviceKey->setContext(Qt::WindowShortcut);
    connect(serviceKey, &QShortcut::activated, this, [this] { ToggleServiceWidth(); });
    ui_.Label20->setToolTip(
        QCoreApplication::translate("TForm1", "↓ / ↑: 下段の表示\nCtrl+Shift+S: 調整・サービス欄の表示"));
}

// The settings controls beyond the compact window get their handlers when
// they are made.
void TForm1::WireMoreSettings(Ui::TForm1More& more) {
    auto run = [this](auto handler) {
        return [this, handler] { RunHandler(deps_.dialogs, [this, handler] { handler(*this); }); };
    };
    auto click = [this, run](QAbstractButton* button, auto handler) {
        connect(button, &QAbstractButton::clicked, this, run(handler));
    };
    auto labelClick = [this, run](ClickLabel* label, auto handler) {
        connect(label, &ClickLabel::clicked, this, run(handler));
    };
    auto labelDoubleClick = [this, run](ClickLabel* label, auto handler) {
        connect(label, &ClickLabel::doubleClicked, this, run(handler));
    };

    // Start control. Only the user's pick from the list and the user's typing
    // are changes: no inline completion, and text the program writes (the
    // status display's "Sleep" / "開始") runs nothing.
    ConnectUserChange(*more.ComboBox4, this, run([](TForm1& f) { f.Start().ComboBox4Change(); }));
    click(more.Button2, [](TForm1& f) { f.Start().Button2Click(); });
    click(more.Button7, [](TForm1& f) { f.Start().Button7Click(); });
    click(more.Button14, [](TForm1& f) { f.Start().Button14Click(); });
    labelDoubleClick(more.Label25, [](TForm1& f) { f.Start().Label25DblClick(); });
    labelDoubleClick(more.Label26, [](TForm1& f) { f.Start().Label26DblClick(); });
    labelClick(more.Label30, [](TForm1& f) { f.Start().Label30Click(); });
    labelDoubleClick(more.Label22, [](TForm1& f) { f.Start().Label22DblClick(); });

    // Detection options (CheckBox2 is wired with the recording selectors).
    click(more.Button18, [](TForm1& f) { f.Detection().Button18Click(); });
    click(more.Button19, [](TForm1& f) { f.Detection().Button19Click(); });
    click(more.Button20, [](TForm1& f) { f.Detection().Button20Click(); });
    click(more.Button21, [](TForm1& f) { f.Detection().Button21Click(); });
    click(more.Button23, [](TForm1& f) { f.Detection().Button23Click(); });
    click(more.Button24, [](TForm1& f) { f.Detection().Button24Click(); });
    labelDoubleClick(more.Label19, [](TForm1& f) { f.Detection().Label19DblClick(); });
    click(more.Button35, [](TForm1& f) { f.Detection().Button35Click(); });
    click(more.Button36, [](TForm1& f) { f.Detection().Button36Click(); });
    click(more.Button41, [](TForm1& f) { f.Detection().Button41Click(); });
    labelDoubleClick(more.Label17, [](TForm1& f) { f.Detection().Label17DblClick(); });

    // Adjustment and service column.
    click(more.Button25, [](TForm1& f) { f.Service().Button25Click(); });
    click(more.Button31, [](TForm1& f) { f.Service().Button31Click(); });
    click(more.Button32, [](TForm1& f) { f.Service().Button32Click(); });
    click(more.Button33, [](TForm1& f) { f.Service().Button33Click(); });
    click(more.Button34, [](TForm1& f) { f.Service().Button34Click(); });
    click(more.Button48, [](TForm1& f) { f.Service().Button48Click(); });
    click(more.Button49, [](TForm1& f) { f.Service().Button49Click(); });
    click(more.Button50, [](TForm1& f) { f.Service().Button50Click(); });
    click(more.Button51, [](TForm1& f) { f.Service().Button51Click(); });
    click(more.Button52, [](TForm1& f) { f.Service().Button52Click(); });
    labelClick(more.Label36, [](TForm1& f) { f.Service().Label36Click(); });
    click(more.Button43, [](TForm1& f) { f.Service().Button43Click(); });
    click(more.Button44, [](TForm1& f) { f.Service().Button44Click(); });
    click(more.Button26, [](TForm1& f) { f.Service().Button26Click(); });
    click(more.Button1, [](TForm1& f) { f.Service().Button1Click(); });
    click(more.Button5, [](TForm1& f) { f.Service().Button5Click(); });
    click(more.Button8, [](TForm1& f) { f.Service().Button8Click(); });
    click(more.Button15, [](TForm1& f) { f.Service().Button15Click(); });
    click(more.Button16, [](TForm1& f) { f.Service().Button16Click(); });
    click(more.Button29, [](TForm1& f) { f.Service().Button29Click(); });
    click(more.Button46, [](TForm1& f) { f.Service().Button46Click(); });
    click(more.Button45, [](TForm1& f) { f.Service().Button45Click(); });

    // The logger does not report its scheduled start: the field holds the
    // clock read at connection (`zorv status` names it so), where a schedule
    // begins, or the start scheduled since.
    more.Label25->setToolTip(
        QCoreApplication::translate("TForm1",
                                    "接続時刻: "
                                    "ロガーを接続したときのPCの時計\n（その後に予約した開始時刻）。\nロガーは予約開始の"
                                    "時刻を報告しません。\nダブルクリック: 予約開始"));
}

void TForm1::ToggleServiceWidth() {
    const int compact = CompactSize().width();
    const int frame = isVisible() ? frameGeometry().width() - geometry().width() : 0;
    SetOuterSize(Width() < kDesignClientWidth ? kDesignClientWidth + frame : compact, Height());
}

void TForm1::AttachDialogs(TForm3& form3, TForm5& form5, TForm6& form6) {
    Dialogs& dialogs = deps_.dialogs;
    auto run = [&dialogs](auto handler) { return [&dialogs, handler] { RunHandler(dialogs, handler); }; };

    deviceId_ = std::make_unique<DeviceIdDialog>(form3, operations_, dialogs);
    DeviceIdDialog* id = deviceId_.get();
    id->FormCreate(unitNumberAtStart_);
    form3.ui.Edit1->installEventFilter(new KeyPressFilter(this, [id](QChar c) { return id->Edit1KeyPress(c); }));
    connect(form3.ui.Button1, &QPushButton::clicked, this, run([id] { id->Button1Click(); }));
    detection_->ShowForm3 = [id] { id->Show(); };

    StartControl* start = start_.get();
    reservation_ = std::make_unique<ReservationDialog>(ctx_, *this, form5, [start] { start->SendScheduledStart(); });
    ReservationDialog* res = reservation_.get();
    res->FormCreate();
    for (QComboBox* field : {form5.ui.ComboBox1, form5.ui.ComboBox2, form5.ui.ComboBox3, form5.ui.ComboBox4}) {
        // Keys reach an editable combo box or its line edit, depending on focus.
        // The filters belong to this window: they call into its behaviour.
        auto* filter = new KeyPressFilter(this, [res, field](QChar c) { return res->KeyPress(field, c); });
        field->installEventFilter(filter);
        field->lineEdit()->installEventFilter(filter);
    }
    ConnectUserChange(*form5.ui.ComboBox2, this, run([res] { res->ComboBox2Change(); }));
    connect(&form5.Timer1, &QTimer::timeout, this, run([res] { res->Timer1Timer(); }));
    connect(form5.ui.Button1, &QPushButton::clicked, this, run([res] { res->Button1Click(); }));
    start->ShowForm5 = [&dialogs, res] { RunHandler(dialogs, [res] { res->Show(); }); };

    waitOption_ = std::make_unique<WaitOptionDialog>(form6, operations_, dialogs);
    WaitOptionDialog* wait = waitOption_.get();
    connect(form6.ui.Button1, &QPushButton::clicked, this, run([wait] { wait->Button1Click(); }));
    start->ShowForm6 = [wait] { wait->Show(); };
}

}  // namespace zorv
