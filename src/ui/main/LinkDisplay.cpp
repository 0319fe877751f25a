/*
 * Connects a link session's signals to the main window's controls, so the widgets mirror state
 * that the session owns; in the other direction, the port entry and the adapter check box feed the
 * session. Writes to controls that may not exist yet go through Form1Controls::Keep, which applies
 * them at once or holds the latest of each kind until they are made. The compact controls must
 * already be set up when ShowLinkSession is called, and a second call with the same session would
 * connect everything twice.
 */
#include "ui/main/LinkDisplay.h"

#include <QCoreApplication>

#include "session/LinkSession.h"
#include "ui/main/Form1Controls.h"

namespace zorv {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QString MarkerText(LinkSession::Marker marker) {
    switch (marker) {
        case LinkSession::Marker::Reading:
            return QStringLiteral("1");
        case LinkSession::Marker::MonitorStart:
            return QStringLiteral("2");
        case LinkSession::Marker::MonitorEnd:
            return QStringLiteral("3");
        case LinkSession::Marker::ReplyEnd:
            return QStringLiteral("3.5");
        case LinkSession::Marker::MonitorRequest:
            return QStringLiteral("4");
    }
    // A value not listed above gives an empty marker text.
    return {};
}

}  // namespace

void ShowLinkSession(LinkSession& session, Form1Controls& controls, QWidget& window) {
    using State = LinkSession::ConnectState;
    using Kept = Form1Controls::Kept;
    using More = Ui::TForm1More;
    // Compact() rather than All(), which would make the remaining controls at once.
    Ui::TForm1& ui = controls.Compact();
    // The flag is captured by value because the write may run long after this call. Of several
    // writes kept before the button exists, only the last counts: a hide followed by a show leaves
    // just the show.
    const auto showServiceKey = [&controls](bool shown) {
        controls.Keep(Kept::ServiceKey, [shown](More& more) { more.Button45->setVisible(shown); });
    };
    // With the window as context object, the connections end when it is destroyed. The controls
    // are captured by reference and must live as long as these connections.
    QObject::connect(&session, &LinkSession::connectStateChanged, &window, [&ui, showServiceKey](State state) {
        switch (state) {
            // Idle and Answering change only the button's text; the pictures keep their state
            // until Probing, Connected or loggerLost changes them.
            case State::Idle:
                ui.Button4->setText(QCoreApplication::translate("TForm1", "接<->続"));
                break;
            case State::Probing:
                ui.Button4->setText(QStringLiteral("|=|"));
                ui.Image4->show();
                ui.Image5->hide();
                showServiceKey(false);
                break;
            case State::Answering:
                ui.Button4->setText(QCoreApplication::translate("TForm1", "待機"));
                break;
            case State::Connected:
                ui.Button4->setText(QCoreApplication::translate("TForm1", "接続"));
                ui.Image4->hide();
                ui.Image5->show();
                showServiceKey(true);
                break;
        }
    });
    QObject::connect(&session, &LinkSession::loggerLost, &window, [&ui, showServiceKey] {
        ui.Image4->show();
        ui.Image5->hide();
        // These three belong to the compact window and are hidden directly, while Button45 is one
        // of the later controls and goes through Keep.
        for (QWidget* button : {ui.Button37, ui.Button38, ui.Button39}) button->hide();
        showServiceKey(false);
    });
    QObject::connect(&session, &LinkSession::captionChanged, &window,
                     [&window](const QString& caption) { window.setWindowTitle(caption); });
    // setText does not emit textEdited, so a name written here is not sent back to the session as
    // if the user had typed it.
    QObject::connect(&session, &LinkSession::portNameChanged, &window,
                     [&ui](const QString& name) { ui.Edit3->setText(name); });
    QObject::connect(&session, &LinkSession::pollIntervalShown, &window, [&controls](int ms) {
        controls.Keep(Kept::PollInterval, [ms](More& more) { more.Edit9->setText(QString::number(ms)); });
    });
    QObject::connect(&session, &LinkSession::clockShown, &window,
                     [&ui](const QString& nowText) { ui.Label6->setText(nowText); });
    QObject::connect(
        &session, &LinkSession::searchShown, &window, [&ui, &controls, &window](const PortSearchResult& result) {
            // Names and kind are copied into the closure, since the result is only a reference and
            // may be gone when a kept write runs.
            controls.Keep(Kept::PortList, [names = result.mapNames, kind = result.deviceKind](More& more) {
                more.ListBox1->clear();
                for (const auto& name : names) more.ListBox1->addItem(Q(name));
                more.Edit5->setText(Q(kind));
            });
            // Without virtual ports, the list or its kept write stays as it was. lastPortIndex is
            // dereferenced under this same test, so the session must set both together.
            if (result.virtualPorts) {
                controls.Keep(Kept::VcpList, [ports = *result.virtualPorts, last = *result.lastPortIndex](More& more) {
                    more.ListBox2->clear();
                    // Each name passes through Edit4, which ends up showing the last port, and the
                    // list takes the text as the edit holds it.
                    for (const auto& port : ports) {
                        more.Edit4->setText(Q(port));
                        more.ListBox2->addItem(more.Edit4->text());
                    }
                    more.UpDown1->setMaximum(last);
                });
            }
            // The caption and the port show while the tick goes on.
            window.repaint();
            ui.Edit3->repaint();
        });
    QObject::connect(&session, &LinkSession::markerChanged, &window,
                     [&ui](LinkSession::Marker marker) { ui.Label23->setText(MarkerText(marker)); });
    QObject::connect(&session, &LinkSession::replyLeftover, &window, [&controls](const QString& text) {
        controls.Keep(Kept::ReplyLeftover, [text](More& more) { more.Label24->setText(text); });
    });

    // The user's own port entry and the generic adapter's box feed the session.
    QObject::connect(ui.Edit3, &QLineEdit::textEdited, &window,
                     [&session](const QString& text) { session.SetPortName(text); });
    QObject::connect(ui.CheckBox1, &QCheckBox::toggled, &window,
                     [&session](bool checked) { session.SetAcceptGenericFtdi(checked); });
    // toggled reports only changes, so the box's starting state has to be handed over once here.
    session.SetAcceptGenericFtdi(ui.CheckBox1->isChecked());
}

}  // namespace zorv
