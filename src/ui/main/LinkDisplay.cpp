#include "ui/main/LinkDisplay.h"

#include <QCoreApplication>

#include "session/LinkSession.h"
#include "ui_TForm1.h"

namespace zorv {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString MarkerText(LinkSession::Marker marker) {
    switch (marker) {
        case LinkSession::Marker::Reading: return QStringLiteral("1");
        case LinkSession::Marker::MonitorStart: return QStringLiteral("2");
        case LinkSession::Marker::MonitorEnd: return QStringLiteral("3");
        case LinkSession::Marker::ReplyEnd: return QStringLiteral("3.5");
        case LinkSession::Marker::MonitorRequest: return QStringLiteral("4");
    }
    return {};
}

}  // namespace

void ShowLinkSession(LinkSession& session, Ui::TForm1& ui, QWidget& window) {
    using State = LinkSession::ConnectState;
    QObject::connect(&session, &LinkSession::connectStateChanged, &window, [&ui](State state) {
        switch (state) {
            case State::Idle:
                ui.Button4->setText(QCoreApplication::translate("TForm1", "接<->続"));
                break;
            case State::Probing:
                ui.Button4->setText(QStringLiteral("|=|"));
                ui.Image4->show();
                ui.Image5->hide();
                ui.Button45->hide();
                break;
            case State::Answering:
                ui.Button4->setText(QCoreApplication::translate("TForm1", "待機"));
                break;
            case State::Connected:
                ui.Button4->setText(QCoreApplication::translate("TForm1", "接続"));
                ui.Image4->hide();
                ui.Image5->show();
                ui.Button45->show();
                break;
        }
    });
    QObject::connect(&session, &LinkSession::loggerLost, &window, [&ui] {
        ui.Image4->show();
        ui.Image5->hide();
        for (QWidget* button : {ui.Button37, ui.Button38, ui.Button39, ui.Button45}) button->hide();
    });
    QObject::connect(&session, &LinkSession::captionChanged, &window,
                     [&window](const QString& caption) { window.setWindowTitle(caption); });
    QObject::connect(&session, &LinkSession::portNameChanged, &window,
                     [&ui](const QString& name) { ui.Edit3->setText(name); });
    QObject::connect(&session, &LinkSession::pollIntervalShown, &window,
                     [&ui](int ms) { ui.Edit9->setText(QString::number(ms)); });
    QObject::connect(&session, &LinkSession::clockShown, &window,
                     [&ui](const QString& nowText) { ui.Label6->setText(nowText); });
    QObject::connect(&session, &LinkSession::searchShown, &window, [&ui, &window](const PortSearchResult& result) {
        ui.ListBox1->clear();
        for (const auto& name : result.listBox1) ui.ListBox1->addItem(Q(name));
        if (result.listBox2) {
            ui.ListBox2->clear();
            for (const auto& port : *result.listBox2) {
                ui.Edit4->setText(Q(port));
                ui.ListBox2->addItem(ui.Edit4->text());
            }
            ui.UpDown1->setMaximum(*result.upDownMax);
        }
        ui.Edit5->setText(Q(result.edit5));
        // The caption and the port show while the tick goes on.
        window.repaint();
        ui.Edit3->repaint();
    });
    QObject::connect(&session, &LinkSession::markerChanged, &window,
                     [&ui](LinkSession::Marker marker) { ui.Label23->setText(MarkerText(marker)); });
    QObject::connect(&session, &LinkSession::replyLeftover, &window,
                     [&ui](const QString& text) { ui.Label24->setText(text); });

    // The user's own port entry and the generic adapter's box feed the session.
    QObject::connect(ui.Edit3, &QLineEdit::textEdited, &window,
                     [&session](const QString& text) { session.SetPortName(text); });
    QObject::connect(ui.CheckBox1, &QCheckBox::toggled, &window,
                     [&session](bool checked) { session.SetAcceptGenericFtdi(checked); });
    session.SetAcceptGenericFtdi(ui.CheckBox1->isChecked());
}

}  // namespace zorv
