// The controls beyond the compact window (the lower rows and the adjustment
// and service column) are made right after the window's first paint, or
// earlier when something reaches one of them. Either way they are what
// controls made with the window would be: the design's names, geometry,
// captions and tab order, and whatever the link and the logger's answers
// wrote into them before they were made.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

#include "support/Form1Fixture.h"

namespace zorv::test {
namespace {

// The window's controls in the design's tab order.
const QStringList kDesignTabOrder =
    QStringLiteral(
        "Image4 Image5 Button4 Button42 Button13 Button30 Button12 Label20 Edit3 CheckBox1 Label6 Label23 Button10 "
        "Label33 Button37 Button38 Button39 ProgressBar1 Edit12 Label1 TrackBar1 Label11 Label2 TrackBar2 Label27 "
        "Label3 TrackBar3 Label32 Edit10 Button22 Memo1 Button11 Label4 ComboBox1 Label5 ComboBox2 Button17 Label8 "
        "ComboBox5 Label7 ComboBox3 ComboBox4 Label22 Label17 Label18 Label28 CheckBox2 Label19 Label30 Label31 "
        "Button28 Label26 Label25 Label10 Label13 Label12 Label39 Label14 Label15 Button2 Button7 Button14 Button16 "
        "Button35 Button36 Button41 Button6 Button18 Edit1 Button19 Edit2 Button20 Edit6 Button3 Button21 Edit7 "
        "Button23 Edit8 Button24 Edit11 Button47 Button40 Button27 Image1 Image2 Image3 Label40 Label36 Button25 "
        "Button31 Button32 Button33 Button34 Label38 Button50 Edit15 Button51 Edit16 Button52 Edit17 Button48 Edit14 "
        "Button43 Button44 Button49 Button26 Button1 Button5 Button8 Button9 Button15 Button29 Button45 Button46 "
        "Label21 Edit9 UpDown1 Label29 Label24 Label35 Edit4 Edit5 Memo2 Label37 Label9 Label16 ListBox1 ListBox2 "
        "Label34 Edit13")
        .split(u' ');

// What a control shows, and where.
QString Shown(QWidget& control, QWidget& form) {
    const QRect g = control.geometry();
    QStringList out{QString::fromLatin1(control.metaObject()->className()),
                    QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()),
                    control.isVisibleTo(&form) ? QStringLiteral("shown") : QStringLiteral("hidden"),
                    control.isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"), control.toolTip()};
    if (auto* b = qobject_cast<QAbstractButton*>(&control)) {
        out << b->text() << (b->isChecked() ? QStringLiteral("checked") : QString());
    } else if (auto* l = qobject_cast<QLabel*>(&control)) {
        out << l->text() << (l->pixmap().isNull() ? QString() : QStringLiteral("picture"));
    } else if (auto* e = qobject_cast<QLineEdit*>(&control)) {
        out << e->text();
    } else if (auto* c = qobject_cast<QComboBox*>(&control)) {
        out << c->currentText() << QString::number(c->currentIndex());
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    } else if (auto* list = qobject_cast<QListWidget*>(&control)) {
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    } else if (auto* spin = qobject_cast<QSpinBox*>(&control)) {
        out << QString::number(spin->minimum()) << QString::number(spin->maximum()) << QString::number(spin->value());
    }
    return out.join(u'|');
}

// Every control of the window under its design name.
std::map<QString, QString> Snapshot(QWidget& form) {
    std::map<QString, QString> shown;
    for (QWidget* w : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->objectName().isEmpty()) shown[w->objectName()] = Shown(*w, form);
    return shown;
}

// The window's controls as Tab reaches them (their inner parts left out).
QStringList TabOrder(QWidget& form) {
    QStringList names;
    for (QWidget* w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain())
        if (w->parentWidget() == &form) names << w->objectName();
    return names;
}

// A main window of its own, on a scripted port and port catalog.
struct Window {
    explicit Window(bool restAtOnce) {
        form = std::make_unique<TForm1>(TForm1::Dependencies{
            port, catalog, dialogs, [] { return QDateTime(QDate(2026, 12, 13), QTime(23, 7, 20)); },
            [] { return QSize(1280, 1024); }});
        if (restAtOnce) form->ui();
    }
    void Connect() {
        catalog.PlugLogger();
        form->Session().Tick();
        port.Receive("ZORV\n#");
        port.Receive("#");
        port.Receive("##");
    }

    FakeComPort port;
    FakePortCatalog catalog;
    RecordingDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

// Notes whether the rest were made when the window was first painted.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(TForm1& form) : form_(form) { form.installEventFilter(this); }
    bool painted = false;
    bool restMadeThen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &form_ && event->type() == QEvent::Paint && !painted) {
            painted = true;
            restMadeThen = form_.Controls().MoreMade();
        }
        return false;
    }

private:
    TForm1& form_;
};

bool ShowAndWaitForTheRest(TForm1& form) {
    form.show();
    return QTest::qWaitFor([&form] { return form.Controls().MoreMade(); }, 5000);
}

using LaterControls = Form1Fixture;

TEST_F(LaterControls, AreMadeAfterTheFirstPaintWithTheDesignsGeometryAndCaptions) {
    EXPECT_FALSE(form->Controls().MoreMade());
    EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("Label7")), nullptr);
    EXPECT_NE(form->findChild<QWidget*>(QStringLiteral("Label4")), nullptr);  // the compact window's, made at once

    FirstPaint watch(*form);
    ASSERT_TRUE(ShowAndWaitForTheRest(*form));
    EXPECT_TRUE(watch.painted);
    EXPECT_FALSE(watch.restMadeThen);

    const struct {
        const char* name;
        QRect geometry;
        const char* text;
        bool shown;
    } design[] = {
        {"Label7", {4, 373, 106, 20}, "サンプリング周期", true},
        {"ComboBox3", {110, 373, 102, 20}, "R", true},
        {"ComboBox4", {216, 373, 92, 20}, "記録開始", true},
        {"Label17", {4, 395, 58, 20}, "本体番号", true},
        {"Label25", {58, 417, 70, 20}, "00/00 00:00", true},
        {"Button27", {306, 483, 42, 20}, "SAV", true},
        {"Label40", {498, 4, 200, 24}, "ZORV QRD Updater", true},
        {"Button25", {430, 34, 42, 20}, "LCD1", true},
        {"Button5", {648, 78, 26, 20}, "T", false},
        {"Button45", {556, 100, 26, 20}, "S", false},
        {"Label21", {372, 126, 92, 20}, "ポーリング間隔", true},
        {"Edit9", {466, 126, 50, 20}, "2000", true},  // the first tick's poll interval
        {"Edit5", {522, 170, 90, 20}, "", true},      // the first search's last device key: none
        {"Label34", {372, 500, 40, 20}, "メモ", true},
        {"Edit13", {414, 500, 160, 20}, "Edit13", true},
    };
    for (const auto& c : design) {
        SCOPED_TRACE(c.name);
        auto* control = form->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(), form.get());
        EXPECT_EQ(control->geometry(), c.geometry);
        EXPECT_EQ(control->isVisible(), c.shown);
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(control))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(control))
            text = l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(control))
            text = e->text();
        else if (auto* box = qobject_cast<QComboBox*>(control))
            text = box->currentText();
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
    EXPECT_EQ(ui().UpDown1->maximum(), 100);
    EXPECT_EQ(ui().ListBox1->count(), 0);  // the first search found no port
    EXPECT_EQ(ui().ComboBox3->count(), 14);
    EXPECT_EQ(ui().ComboBox4->count(), 3);
}

TEST_F(LaterControls, FollowTheDesignsTabOrder) {
    EXPECT_EQ(TabOrder(whole()), kDesignTabOrder);  // made when first reached
    Create();
    ASSERT_TRUE(ShowAndWaitForTheRest(*form));  // made after the first paint
    EXPECT_EQ(TabOrder(*form), kDesignTabOrder);
}

// Enlarging the window shows the rest: they are made then, shown or not.
TEST(LaterControlsEnlarged, AreMadeWhenTheWindowGrowsToShowThem) {
    const struct {
        const char* what;
        std::function<void(TForm1&)> grow;
    } cases[] = {
        {"↓", [](TForm1& f) { f.Label20Click(); }},
        {"Ctrl+Shift+S", [](TForm1& f) { f.ToggleServiceWidth(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window w(false);
        w.form->SetHeight(w.form->Height() - 100);  // a smaller window shows nothing more
        w.form->SetHeight(w.form->CompactHeight());
        EXPECT_FALSE(w.form->Controls().MoreMade());
        c.grow(*w.form);
        EXPECT_TRUE(w.form->Controls().MoreMade());
        EXPECT_NE(w.form->findChild<QWidget*>(QStringLiteral("Label7")), nullptr);
    }
}

// What the link and the logger's answers write before the rest are made
// shows in them once they are, as it shows in a window whose controls were
// all made at once.
TEST(LaterControlsShow, WhatWasWrittenBeforeTheyWereMade) {
    const struct {
        const char* what;
        std::function<void(Window&)> happen;
    } cases[] = {
        {"nothing but the first tick", [](Window&) {}},
        {"a logger found and probed",
         [](Window& w) {
             w.catalog.PlugLogger();
             w.form->Session().Tick();
         }},
        {"the logger connected and answered", [](Window& w) { w.Connect(); }},
        {"the logger lost again",
         [](Window& w) {
             w.Connect();
             w.catalog.Unplug();
             w.form->Session().Tick();
         }},
        {"status answers",
         [](Window& w) {
             w.Connect();
             for (const char* line : {"@M=U0012", "@Y=2031", "@C= 1234 32000", "@B=BZ: 0", "@W=TH: 1", "@s=ST: 0",
                                      "@I=3", "@R=f", "@T=QRD07"})
                 w.form->Status().HandleLine(line);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window atOnce(true), later(false);
        c.happen(atOnce);
        c.happen(later);
        ASSERT_TRUE(ShowAndWaitForTheRest(*later.form));
        atOnce.form->show();
        const auto expected = Snapshot(*atOnce.form), shown = Snapshot(*later.form);
        EXPECT_EQ(shown.size(), static_cast<std::size_t>(kDesignTabOrder.size()));
        for (const auto& [name, text] : expected) {
            const auto it = shown.find(name);
            ASSERT_NE(it, shown.end()) << name.toStdString();
            EXPECT_EQ(it->second, text) << name.toStdString();
        }
        EXPECT_EQ(later.port.Written(), atOnce.port.Written());
    }
}

// A status answer that arrives before the rest are made shows in them.
TEST_F(LaterControls, ShowAStatusAnswerThatCameBeforeThem) {
    ASSERT_FALSE(form->Controls().MoreMade());
    Connect();
    for (const char* line : {"@M=U0012", "@C= 1234 32000", "@s=ST: 0"}) form->Status().HandleLine(line);
    ASSERT_TRUE(ShowAndWaitForTheRest(*form));
    EXPECT_EQ(ui().Label18->text(), QStringLiteral("12"));
    EXPECT_EQ(ui().Label13->text(), QStringLiteral("1234"));
    EXPECT_EQ(ui().ComboBox4->currentText(), QStringLiteral("Sleep"));
    EXPECT_TRUE(ui().Button45->isVisible());                     // the connected logger's "S"
    EXPECT_NE(ui().Label24->text(), QStringLiteral("Label24"));  // the handshake's reply was shown
}

}  // namespace
}  // namespace zorv::test
