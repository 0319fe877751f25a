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
#include "ui/widgets/ClickLabel.h"
#include "core/Handlers.h"
#include "ui/settings/DetectionOptions.h"
#include "ui/settings/IdWaitDialogs.h"
#include "ui/widgets/KeyPressFilter.h"
#include "ui/settings/ReservationDialog.h"
#include "ui/settings/ServiceCommands.h"
#include "ui/settings/StartControl.h"
#include "ui/settings/TForm3.h"
#include "ui/settings/TForm5.h"
#include "ui/settings/TForm6.h"
#include "ui/widgets/ComboBoxEvents.h"

namespace zorv {
namespace {

// The window's design width: the service column ends at its right edge.
constexpr int kDesignClientWidth = 715;

}  // namespace

void TForm1::WireSettings() {
    auto run = [this](auto handler) {
        return [this, handler] { RunHandler(deps_.dialogs, handler); };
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
    StartControl* start = start_.get();
    ConnectUserChange(*ui_.ComboBox4, this, run([start] { start->ComboBox4Change(); }));
    click(ui_.Button2, [start] { start->Button2Click(); });
    click(ui_.Button7, [start] { start->Button7Click(); });
    click(ui_.Button14, [start] { start->Button14Click(); });
    labelDoubleClick(ui_.Label25, [start] { start->Label25DblClick(); });
    labelDoubleClick(ui_.Label26, [start] { start->Label26DblClick(); });
    labelClick(ui_.Label30, [start] { start->Label30Click(); });
    labelDoubleClick(ui_.Label22, [start] { start->Label22DblClick(); });

    // Detection options (CheckBox2 is wired with the recording selectors).
    DetectionOptions* det = detection_.get();
    click(ui_.Button18, [det] { det->Button18Click(); });
    click(ui_.Button19, [det] { det->Button19Click(); });
    click(ui_.Button20, [det] { det->Button20Click(); });
    click(ui_.Button21, [det] { det->Button21Click(); });
    click(ui_.Button23, [det] { det->Button23Click(); });
    click(ui_.Button24, [det] { det->Button24Click(); });
    labelDoubleClick(ui_.Label19, [det] { det->Label19DblClick(); });
    click(ui_.Button35, [det] { det->Button35Click(); });
    click(ui_.Button36, [det] { det->Button36Click(); });
    click(ui_.Button41, [det] { det->Button41Click(); });
    labelDoubleClick(ui_.Label17, [det] { det->Label17DblClick(); });

    // Adjustment and service column.
    ServiceCommands* svc = service_.get();
    click(ui_.Button25, [svc] { svc->Button25Click(); });
    click(ui_.Button31, [svc] { svc->Button31Click(); });
    click(ui_.Button32, [svc] { svc->Button32Click(); });
    click(ui_.Button33, [svc] { svc->Button33Click(); });
    click(ui_.Button34, [svc] { svc->Button34Click(); });
    click(ui_.Button48, [svc] { svc->Button48Click(); });
    click(ui_.Button49, [svc] { svc->Button49Click(); });
    click(ui_.Button50, [svc] { svc->Button50Click(); });
    click(ui_.Button51, [svc] { svc->Button51Click(); });
    click(ui_.Button52, [svc] { svc->Button52Click(); });
    labelClick(ui_.Label36, [svc] { svc->Label36Click(); });
    click(ui_.Button43, [svc] { svc->Button43Click(); });
    click(ui_.Button44, [svc] { svc->Button44Click(); });
    click(ui_.Button26, [svc] { svc->Button26Click(); });
    click(ui_.Button1, [svc] { svc->Button1Click(); });
    click(ui_.Button5, [svc] { svc->Button5Click(); });
    click(ui_.Button8, [svc] { svc->Button8Click(); });
    click(ui_.Button15, [svc] { svc->Button15Click(); });
    click(ui_.Button16, [svc] { svc->Button16Click(); });
    click(ui_.Button29, [svc] { svc->Button29Click(); });
    click(ui_.Button46, [svc] { svc->Button46Click(); });
    click(ui_.Button45, [svc] { svc->Button45Click(); });

    // The service column lies beyond the compact window's edge and the border
    // is not sizable: the people who service loggers open it from the keyboard.
    auto* serviceKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this);
    serviceKey->setContext(Qt::WindowShortcut);
    connect(serviceKey, &QShortcut::activated, this, [this] { ToggleServiceWidth(); });
    ui_.Label20->setToolTip(QCoreApplication::translate("TForm1", "↓ / ↑: 下段の表示\nCtrl+Shift+S: 調整・サービス欄の表示"));
    // The logger does not report its scheduled start: the field holds the
    // clock read at connection (`zorv status` names it so), where a schedule
    // begins, or the start scheduled since.
    ui_.Label25->setToolTip(QCoreApplication::translate(
        "TForm1", "接続時刻: ロガーを接続したときのPCの時計\n（その後に予約した開始時刻）。\nロガーは予約開始の時刻を報告しません。\nダブルクリック: 予約開始"));
}

void TForm1::ToggleServiceWidth() {
    const int compact = 2 * ui_.Memo1->x() + ui_.Memo1->width();
    const int frame = isVisible() ? frameGeometry().width() - geometry().width() : 0;
    SetOuterSize(Width() < kDesignClientWidth ? kDesignClientWidth + frame : compact, Height());
}

void TForm1::AttachDialogs(TForm3& form3, TForm5& form5, TForm6& form6) {
    Dialogs& dialogs = deps_.dialogs;
    auto run = [&dialogs](auto handler) {
        return [&dialogs, handler] { RunHandler(dialogs, handler); };
    };

    deviceId_ = std::make_unique<DeviceIdDialog>(form3, session_.Commands(), dialogs);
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

    waitOption_ = std::make_unique<WaitOptionDialog>(form6, session_.Commands(), dialogs);
    WaitOptionDialog* wait = waitOption_.get();
    connect(form6.ui.Button1, &QPushButton::clicked, this, run([wait] { wait->Button1Click(); }));
    start->ShowForm6 = [wait] { wait->Show(); };
}

}  // namespace zorv
