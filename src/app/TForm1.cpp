#include "app/TForm1.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include "core/Handlers.h"
#include "link/PortOpenMessage.h"
#include "platform/ComPort.h"
#include "platform/Dialogs.h"
#include "platform/PortOpenError.h"
#include "protocol/RecordingTables.h"
#include "ui/data/CaptureControl.h"
#include "ui/data/DownloadArchiving.h"
#include "ui/data/ListingFiles.h"
#include "ui/data/MonitorControl.h"
#include "ui/data/RecordingsWindow.h"
#include "ui/firmware/FirmwareUpdate.h"
#include "ui/graph/GraphState.h"
#include "ui/graph/GraphWindow.h"
#include "ui/graph/TForm2.h"
#include "ui/graph/TForm4.h"
#include "ui/main/LinkDisplay.h"
#include "ui/main/ModelDisplay.h"
#include "ui/main/SharedParts.h"
#include "ui/settings/DetectionOptions.h"
#include "ui/settings/IdWaitDialogs.h"
#include "ui/settings/RecordingSettings.h"
#include "ui/settings/ReservationDialog.h"
#include "ui/settings/ServiceCommands.h"
#include "ui/settings/StartControl.h"
#include "ui/settings/TForm3.h"
#include "ui/settings/TForm5.h"
#include "ui/settings/TForm6.h"
#include "ui/widgets/ComboBoxEvents.h"
#include "ui/widgets/DesignFont.h"
#include "ui/widgets/DeviceManager.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/FullTextTips.h"
#include "ui/widgets/ListingView.h"

// The pictures live in the program's library; make sure they are linked in.
static void InitImages() { Q_INIT_RESOURCE(images); }

namespace zorv {
namespace {

constexpr int kDesignTimerInterval = 2000;
constexpr int kDesignFontPixels = 13;
constexpr int kExpandBy = 160;

// Adds items to a combo box without changing the text it shows.
void AddItemsKeepText(QComboBox* box, const QStringList& items) {
    const QString text = box->currentText();
    box->addItems(items);
    box->setEditText(text);
}

}  // namespace

QPoint FormPlacement(QSize screen) {
    const int left = screen.width() >= 1024 ? screen.width() / 8 : screen.width() / 16;
    const int top = screen.height() >= 800 ? screen.height() / 8 : 10;
    return {left, top};
}

TForm1::TForm1(const Dependencies& deps, QWidget* parent)
    : QWidget(parent),
      controls_(*this, [this](Ui::TForm1More& more) { MoreControlsMade(more); }),
      ui_(controls_.Compact()),
      deps_(deps),
      session_({deps.port, deps.catalog, deps.dialogs, deps.now, deps.claimPort,
                // The reason, and what to do about it, in the user's language,
                // naming the connect button as it reads.
                [](const PortOpenError& e) {
                    return PortOpenMessage(e, QCoreApplication::translate("TForm1", "接<->続").toStdString(),
                                           [](const char* context, const char* text) {
                                               return QCoreApplication::translate(context, text).toStdString();
                                           });
                }},
               this),
      ctx_(session_, operations_, deps.dialogs) {
    InitImages();
    // The controls are made in the design font: their texts are laid out once.
    ApplyDesignFont(*this, kDesignFontPixels);
    ui_.setupUi(this);
    AddFullTextTips(*this);
    ApplyDesignState();
    BindListingView(session_.Document(), *ui_.Memo1);
    progress_ = std::make_unique<ProgressStrip>(*ui_.ProgressBar1, *ui_.Edit12);
    listing_ = std::make_unique<ListingArea>(
        *ui_.Memo1, ListingArea::Window{[this] { return Height(); }, [this](int h) { SetHeight(h); }});
    ShowLoggerModel(session_.Model(), controls_, *progress_);
    ShowLinkSession(session_, controls_, *this);
    using More = Ui::TForm1More;
    recording_ = std::make_unique<RecordingSettings>(
        ctx_, RecordingSettings::Widgets{ui_.ComboBox1, ui_.ComboBox2, Later(&More::ComboBox3), ui_.ComboBox5});
    detection_ = std::make_unique<DetectionOptions>(
        ctx_,
        DetectionOptions::Widgets{Later(&More::Edit1), Later(&More::Edit2), Later(&More::Edit6), Later(&More::Edit7),
                                  Later(&More::Edit8), Later(&More::Edit11), Later(&More::CheckBox2)});
    start_ = std::make_unique<StartControl>(ctx_, StartControl::Widgets{Later(&More::ComboBox4)});
    service_ = std::make_unique<ServiceCommands>(
        ctx_,
        ServiceCommands::Widgets{Later(&More::Edit14), Later(&More::Edit15), Later(&More::Edit16), Later(&More::Edit17),
                                 Later(&More::Button46)},
        [this] { controls_.More().Button45->hide(); });
    TransferViews views;
    views.progress = progress_.get();
    views.listing = listing_.get();
    views.dialogs = &ctx_.dialogs;
    views.modelText = [this] { return recording_->ModelText(); };
    views.showSummary = [this](const QString& summary) { ui_.Label33->setText(summary); };
    views.firmwareLoader = [this] {
        auto loader = std::make_unique<FirmwareUpdate>(ctx_, *ui_.Memo2, *progress_);
        firmware_ = loader.get();
        return std::unique_ptr<FirmwareLoader>(std::move(loader));
    };
    operations_.ShowTransfersOn(std::move(views));
    operations_.Downloader();
    saveDialog1_ = std::make_unique<QtFileDialog>(QtFileDialog::Kind::Save, this);
    openDialog1_ = std::make_unique<QtFileDialog>(QtFileDialog::Kind::Open, this);
    files_ = std::make_unique<ListingFiles>(ctx_, *saveDialog1_, *openDialog1_);
    archiving_ = std::make_unique<DownloadArchiving>(ctx_, deps.archive);
    if (deps.archive) {
        connect(&operations_, &LoggerOperations::downloadListed, this, [this](const RecordDownload::Result& result) {
            // A message follows: the irregular records, more records than a logger holds, a cut-short end.
            const bool told = result.irregular || result.records > kRecordLineCapacity || !result.complete;
            archiving_->Downloaded(result.complete, told);
        });
        files_->OnLoaded = [this](const QString& path) { archiving_->Loaded(path); };
    }
    Wire();
    WireCaptureAndMonitor();
    WireSettings();
    WireFirmware();
    WireRecordings();
    unitNumberAtStart_ = session_.Model().Get(LoggerModel::Text::UnitNumber);
    FormCreate();
}

TForm1::~TForm1() { UnbindListingView(*ui_.Memo1); }

template <class W>
LateControl<W> TForm1::Later(W* Ui_TForm1More::*control) {
    return LateControl<W>([this, control] { return controls_.More().*control; });
}

// The controls beyond the compact window, made after the first paint or
// when first reached, get what the window gave its controls at start: the
// design state, the lists and texts of FormCreate, the full-text tips and
// the handlers.
void TForm1::MoreControlsMade(Ui::TForm1More& more) {
    for (QComboBox* box : {more.ComboBox3, more.ComboBox4}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
    }
    more.ComboBox4->setEditText(QCoreApplication::translate("TForm1", "記録開始"));
    more.UpDown1->setMaximum(100);
    more.UpDown1->setMinimum(0);
    more.UpDown1->setValue(0);
    AddItemsKeepText(more.ComboBox4, StartControl::SelectorItems());
    AddItemsKeepText(more.ComboBox3, SamplingSelectorItems());
    more.ComboBox3->setEditText(QStringLiteral("R"));
    more.Button45->hide();
    AddFullTextTips(*this);
    WireMore(more);
    WireMoreSettings(more);
}

void TForm1::ApplyDesignState() {
    outerWidth_ = 715;
    outerHeight_ = 898;
    ApplyDesignFont(*this, kDesignFontPixels);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
    setPalette(pal);
    setAutoFillBackground(true);
    setWindowTitle(QStringLiteral("ZORV QRD UPDATER"));
    for (QComboBox* box : findChildren<QComboBox*>()) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
    }
    ui_.ComboBox1->setEditText(QStringLiteral("10"));
    ui_.ComboBox5->setEditText(QStringLiteral("ComboBox5"));
    session_.PollEvery(kDesignTimerInterval);
    ApplyOuterSize();
}

template <class F>
void TForm1::Run(F&& handler) {
    RunHandler(deps_.dialogs, std::forward<F>(handler));
}

void TForm1::Wire() {
    auto onClick = [this](QAbstractButton* button, void (LinkSession::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { Run([this, handler] { (session_.*handler)(); }); });
    };
    onClick(ui_.Button4, &LinkSession::Connect);
    onClick(ui_.Button42, &LinkSession::ReleasePorts);
    onClick(ui_.Button22, &LinkSession::RetryMonitoring);
    connect(ui_.Button13, &QAbstractButton::clicked, this, [this] { Run([this] { OpenDeviceManager(this); }); });

    // Only the user's picks and edits are changes; text the program writes is not.
    auto onChange = [this](QComboBox* box, void (RecordingSettings::*handler)()) {
        ConnectUserChange(*box, this, [this, handler] { Run([this, handler] { (recording_.get()->*handler)(); }); });
    };
    onChange(ui_.ComboBox1, &RecordingSettings::ComboBox1Change);
    onChange(ui_.ComboBox2, &RecordingSettings::ComboBox2Change);
    onChange(ui_.ComboBox5, &RecordingSettings::ComboBox5Change);
    connect(ui_.Button17, &QPushButton::clicked, this, [this] { Run([this] { recording_->Button17Click(); }); });
    connect(ui_.Label20, &ClickLabel::clicked, this, [this] { Run([this] { Label20Click(); }); });
    connect(ui_.Button30, &QAbstractButton::clicked, this, [this] { Run([this] { operations_.Download(); }); });
    connect(ui_.Button11, &QAbstractButton::clicked, this, [this] { Run([this] { files_->Button11Click(); }); });
}

// The handlers of the recording, download and file controls beyond the
// compact window.
void TForm1::WireMore(Ui::TForm1More& more) {
    ConnectUserChange(*more.ComboBox3, this, [this] { Run([this] { recording_->ComboBox3Change(); }); });
    connect(more.Button9, &QPushButton::clicked, this, [this] { Run([this] { recording_->Button9Click(); }); });

    // The box's own state change, by a click or from the program, runs the handler.
    connect(more.CheckBox2, &QCheckBox::toggled, this, [this] { Run([this] { detection_->CheckBox2Click(); }); });

    auto onDownload = [this](QAbstractButton* button, DownloadKind kind) {
        connect(button, &QAbstractButton::clicked, this,
                [this, kind] { Run([this, kind] { operations_.Download(kind); }); });
    };
    onDownload(more.Button47, DownloadKind::AfterEnq);
    onDownload(more.Button3, DownloadKind::V3);
    onDownload(more.Button28, DownloadKind::ShortHeader);
    auto onFile = [this](QAbstractButton* button, void (ListingFiles::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { Run([this, handler] { (files_.get()->*handler)(); }); });
    };
    onFile(more.Button6, &ListingFiles::Button6Click);
    onFile(more.Button27, &ListingFiles::Button27Click);
    connect(more.Button40, &QPushButton::clicked, this, [this] { Run([this] { captureControl_->Button40Click(); }); });
}

// Online capture ("5ms") and live monitor ("モニタ"): the dispatcher and the
// poll tick reach them through the receive hooks.
void TForm1::WireCaptureAndMonitor() {
    captureControl_ = std::make_unique<CaptureControl>(ctx_);
    monitor_ = std::make_unique<MonitorControl>(
        operations_,
        MonitorControl::Widgets{ui_.Button10, ui_.Button22, ui_.TrackBar1, ui_.TrackBar2, ui_.TrackBar3, ui_.Label1,
                                ui_.Label2, ui_.Label3, ui_.Label11, ui_.Label27, ui_.Label32, ui_.Edit10},
        *listing_, [this](bool visible) { ShowSettingsControls(visible); });
    // Made at start as the other transfers: the poll tick ends live
    // monitoring when the logger is gone.
    operations_.Capturer();
    operations_.Monitor();
    connect(ui_.Button10, &QPushButton::clicked, this, [this] { Run([this] { monitor_->Button10Click(); }); });
}

// The firmware update: the carried image in Memo2, the three buttons and the
// sender that takes the logger's answers while an update runs.
void TForm1::WireFirmware() {
    operations_.Loader();  // Memo2 shows the image after its first paint
    auto onClick = [this](QAbstractButton* button, void (LoggerOperations::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { Run([this, handler] { (operations_.*handler)(); }); });
    };
    onClick(ui_.Button37, &LoggerOperations::PrepareLoader);
    onClick(ui_.Button38, &LoggerOperations::CheckLoader);
    connect(ui_.Button39, &QAbstractButton::clicked, this, [this] { Run([this] { operations_.UpdateFirmware(); }); });
}

void TForm1::FormCreate() {
    const QSize screen = deps_.screenSize                   ? deps_.screenSize()
                         : QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().size()
                                                            : QSize(1024, 768);
    move(FormPlacement(screen));

    const QSize compact = CompactSize();
    SetOuterSize(compact.width(), compact.height());

    session_.Document().Clear();

    session_.SetPortName(QStringLiteral("1"));
    ui_.Edit3->setText(session_.PortName());

    // The first search and connect attempt, before the lists are filled. A
    // port error here is shown and start-up goes on.
    Run([this] { session_.Tick(); });

    session_.Model().Values().intervalIndex = 0;

    ui_.Button22->hide();

    AddItemsKeepText(ui_.ComboBox1, ThresholdSelectorItems());

    AddItemsKeepText(ui_.ComboBox2, IntervalSelectorItems());
    ui_.ComboBox2->setEditText(QStringLiteral("10min"));

    progress_->Hide();
    compactHeight_ = Height();
}

// The settings controls give way to the live monitor's and come back after it.
void TForm1::ShowSettingsControls(bool visible) {
    Ui::TForm1More& more = controls_.More();
    QWidget* const settings[] = {ui_.ComboBox1, ui_.ComboBox2, more.ComboBox3, more.ComboBox4,
                                 ui_.ComboBox5, ui_.Button30,  more.CheckBox2, more.Label19,
                                 ui_.Button4,   more.Button3,  more.Button6,   more.Button9,
                                 more.Button2,  ui_.Button11,  ui_.Button12,   ui_.Button17};
    for (QWidget* w : settings) w->setVisible(visible);
}

void TForm1::Label20Click() {
    lowerShown_ = !lowerShown_;
    SetHeight(compactHeight_ + (lowerShown_ ? kExpandBy : 0));
    ui_.Label20->setText(lowerShown_ ? QStringLiteral("↑") : QStringLiteral("↓"));
}

QSize TForm1::CompactSize() const { return {2 * ui_.Memo1->x() + ui_.Memo1->width(), ui_.Button11->y() + 67}; }

void TForm1::SetOuterSize(int width, int height) {
    // A window larger than the compact one shows controls beyond it.
    const QSize compact = CompactSize();
    if (width > compact.width() || height > compact.height()) controls_.More();
    outerWidth_ = width;
    outerHeight_ = height;
    ApplyOuterSize();
}

// The layout gives outer sizes; the client area is what the frame leaves.
void TForm1::ApplyOuterSize() {
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const int frameW = isVisible() ? frame.width() - client.width() : 0;
    const int frameH = isVisible() ? frame.height() - client.height() : 0;
    setFixedSize(std::max(1, outerWidth_ - frameW), std::max(1, outerHeight_ - frameH));
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ApplyOuterSize();
}

// The window manager frames the window after it is shown; the frame's size
// is known from then on, and the client area follows it.
void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame != lastFrame_) {
        lastFrame_ = frame;
        ApplyOuterSize();
    }
}

// ---- Graph: the "グラフ" button hands the listing to the graph window ----

void TForm1::AttachGraph(TForm2& graph) {
    connect(ui_.Button12, &QPushButton::clicked, this,
            [this, &graph] { Run([this, &graph] { graph.Behaviour().Button12Click(session_.Document()); }); });
}

// ---- Windows made when first needed --------------------------------------

void TForm1::MakeWindowsWhenNeeded() {
    connect(ui_.Button12, &QPushButton::clicked, this,
            [this] { Run([this] { MakeGraph().Behaviour().Button12Click(session_.Document()); }); });
    // Making the dialogs replaces the callback that is running: it keeps
    // nothing of its own past that point.
    auto makeThen = [this](std::function<void()>& show) {
        show = [self = this, &show] {
            TForm1* const window = self;
            std::function<void()>* const next = &show;
            window->MakeDialogs();
            (*next)();
        };
    };
    makeThen(detection_->ShowForm3);
    makeThen(start_->ShowForm5);
    makeThen(start_->ShowForm6);
}

TForm2& TForm1::MakeGraph() {
    if (!form2_) {
        graph_ = std::make_unique<GraphState>();  // the graph arrays and statistics, shared by Form2 and Form4
        form2_ = std::make_unique<TForm2>(session_.Model().Values(), session_.Document(), *graph_, deps_.dialogs);
        form4_ = std::make_unique<TForm4>(session_.Model().Values(), *graph_);
        form2_->SetStatisticsWindow(form4_.get());
        // The events' default threshold: the logger's detection threshold.
        form2_->loggerThresholdCounts = [this]() -> std::optional<int> {
            bool ok = false;
            const int counts = Model().Get(LoggerModel::Text::Threshold).trimmed().toInt(&ok);
            return ok ? std::optional<int>(counts) : std::nullopt;
        };
        form2_->loggerIntervalSampling = [this] {
            return QStringList{Model().Get(LoggerModel::Text::Interval),
                               LoggerModel::Shown(Model().Get(LoggerModel::Text::Sampling))};
        };
    }
    return *form2_;
}

// Attaching replaces the callbacks that made the dialogs.
void TForm1::MakeDialogs() {
    if (form3_) return;
    form3_ = std::make_unique<TForm3>();
    form5_ = std::make_unique<TForm5>();
    form6_ = std::make_unique<TForm6>();
    AttachDialogs(*form3_, *form5_, *form6_);
}

}  // namespace zorv
