// Start-up of the main window: placement, compact size, lists, design state.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <QApplication>
#include <QGuiApplication>

#include "app/AppIdentity.h"
#include "core/FixedBuffer.h"
#include "data/OnlineCapture.h"
#include "data/RecordDownload.h"
#include "protocol/RecordingTables.h"
#include "support/Form1Fixture.h"
#include "ui/firmware/FirmwareUpdate.h"

namespace zorv::test {
namespace {

// The expected left and top are an eighth of the screen's width and height: 1024x800 gives 128 and
// 100. Below 1024 wide the left is a sixteenth, rounded down (1023 / 16 = 63), and below 800 high
// the top is a fixed 10. Each axis is decided on its own, which the cases one pixel under a single
// limit, 1023x800 and 1280x799, pin down.
TEST(Placement, ByScreenSize) {
    struct Case {
        QSize screen;
        QPoint topLeft;
    };
    const Case cases[] = {
        {{1024, 800}, {128, 100}},
        {{1023, 800}, {63, 100}},
        {{1280, 799}, {160, 10}},
        {{640, 480}, {40, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormPlacement(c.screen), c.topLeft) << c.screen.width() << "x" << c.screen.height();
}

// A buffer of N bytes keeps at most N - 1 characters and a closing zero. The 21 characters given
// to the 20-byte slot come back as their first 19 with the zero in slot[19], and six letters in a
// 5-byte buffer come back as four.
TEST(FixedBuffer, CutsTextToFit) {
    FixedBuffer<20> slot;
    slot.Assign("l12345678901234567890");
    EXPECT_EQ(slot.View(), "l123456789012345678");
    EXPECT_EQ(slot[19], '\0');
    FixedBuffer<5> small;
    small.Assign("pppppp");
    EXPECT_EQ(small.View(), "pppp");
    small.Clear();
    EXPECT_TRUE(small.Empty());
}

using MainWindowTest = Form1Fixture;

// What a new window's parts start with, before any logger answered.
TEST_F(MainWindowTest, PartsStartEmpty) {
    const LoggerValues& v = values();
    EXPECT_EQ(v.firmwareUpdatable + v.modelCode + v.intervalIndex + v.fastSampling + v.thresholdDetectOn +
                  v.recordCount + v.reservationState,
              0);
    // The scale starts at 10 instead of 0, the same figure the listings in these tests carry as
    // @1G=10.
    EXPECT_EQ(v.countsPerG, 10);
    EXPECT_TRUE(v.intervalLabel.isEmpty() && v.reservationText.isEmpty() && form->Memo1().SourceTitle().isEmpty());
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" QRD Updater 1.00")));

    const RecordDownload& download = form->Download();
    EXPECT_EQ(download.LineTotal(), 0);
    // All 72020 slots exist from the start, each an empty string, so the size of Lines() does not
    // tell how much was downloaded; LineTotal() does.
    EXPECT_EQ(download.Lines().size(), 72020u);
    EXPECT_TRUE(std::all_of(download.Lines().begin(), download.Lines().end(), [](auto& l) { return l.empty(); }));

    const CaptureProgress& capture = form->Capture().Progress();
    EXPECT_EQ(capture.row + capture.column + capture.rowsWanted + capture.savedPollInterval + capture.savedHeight, 0);
    EXPECT_EQ(form->Capture().Rows().size(), 72020u);
    EXPECT_EQ(form->Firmware().NextLine() + form->Firmware().LineTotal(), 0);
}

TEST_F(MainWindowTest, FormCreateCompactsAndPlaces) {
    EXPECT_EQ(form->Width(), 366);
    EXPECT_EQ(form->Height(), 372);
    EXPECT_EQ(form->CompactHeight(), 372);
    // An eighth of a 1280x1024 screen: 1280 / 8 = 160 and 1024 / 8 = 128.
    EXPECT_EQ(form->pos(), QPoint(160, 128));
    form->show();
    // Width() and Height() include the window frame, so the frame of the shown window measures the
    // same 366x372.
    EXPECT_EQ(form->frameGeometry().size(), QSize(366, 372));

    // Calling the signal stands in for a click on the label. The first one makes the window 160
    // higher (372 to 532) and turns the arrow up, the second undoes both.
    ui().Label20->clicked();
    EXPECT_EQ(form->Height(), 532);
    EXPECT_EQ(ui().Label20->text(), QStringLiteral("↑"));
    ui().Label20->clicked();
    EXPECT_EQ(form->Height(), 372);
    EXPECT_EQ(ui().Label20->text(), QStringLiteral("↓"));
}

TEST_F(MainWindowTest, ChoiceLists) {
    // The index equals the number shown, padded to two digits, so the 99 entries end at 98.
    EXPECT_EQ(ui().ComboBox1->count(), 99);
    EXPECT_EQ(ui().ComboBox1->itemText(0), QStringLiteral("00"));
    EXPECT_EQ(ui().ComboBox1->itemText(9), QStringLiteral("09"));
    EXPECT_EQ(ui().ComboBox1->itemText(98), QStringLiteral("98"));
    EXPECT_EQ(ui().ComboBox1->currentText(), QStringLiteral("10"));
    EXPECT_EQ(ui().ComboBox2->count(), 15);
    EXPECT_EQ(ui().ComboBox2->currentText(), QStringLiteral("10min"));
    EXPECT_EQ(ui().ComboBox3->count(), 14);
    EXPECT_EQ(ui().ComboBox3->currentText(), QStringLiteral("R"));
    EXPECT_EQ(ui().ComboBox4->count(), 3);
    EXPECT_EQ(ui().ComboBox4->itemText(2), QStringLiteral("予約開始"));
    EXPECT_EQ(ui().ComboBox4->currentText(), QStringLiteral("記録開始"));
    EXPECT_EQ(ui().ComboBox5->count(), 5);
    // Filling the list leaves the text as the control's own name; no entry has been picked yet.
    EXPECT_EQ(ui().ComboBox5->currentText(), QStringLiteral("ComboBox5"));
}

TEST_F(MainWindowTest, StateAfterFormCreate) {
    // The order of the letters matters as well as their number: there are 15 codes, as many as
    // ComboBox2 has entries.
    EXPECT_STREQ(kIntervalCodes, "ABCDEJOT^abcdef");
    // Position 0 would be a valid place in a sequence, so -1 is what stands for no key at all.
    EXPECT_EQ(requests().KeyPosition(), -1);
    // Addresses are compared, so the link has to work on the fixture's own catalog and not on a
    // copy; plugging a logger into the fake would otherwise go unnoticed.
    EXPECT_EQ(&link().Catalog(), &catalog);
    EXPECT_EQ(ui().UpDown1->maximum(), 100);
    // The casts give the list one element type, without which the loop could not deduce it from
    // buttons, a bar and a slider. isVisibleTo() asks whether a control would show along with the
    // form, so the answer means something while the form itself is not shown.
    for (QWidget* hidden : {static_cast<QWidget*>(ui().Button22), static_cast<QWidget*>(ui().ProgressBar1),
                            static_cast<QWidget*>(ui().Button45), static_cast<QWidget*>(ui().Button37),
                            static_cast<QWidget*>(ui().TrackBar1), static_cast<QWidget*>(ui().Button11)})
        EXPECT_FALSE(hidden->isVisibleTo(form.get())) << hidden->objectName().toStdString();
    EXPECT_EQ(form->Timer1().Interval(), 2000);
}

// Every control the program's handlers name exists under its design name.
TEST_F(MainWindowTest, EveryControlExistsUnderItsDesignName) {
    // The last argument is a null pointer that only carries the control's type into the lambda.
    // findChild<Kind> then needs both name and type to match, and whole() is used because some of
    // these controls are not made with the window.
    auto expect = [this](const char* prefix, std::initializer_list<int> numbers, auto* kind) {
        using Kind = std::remove_pointer_t<decltype(kind)>;
        for (int n : numbers) {
            const QString name = QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n);
            EXPECT_NE(whole().findChild<Kind*>(name), nullptr) << name.toStdString();
        }
    };
    std::initializer_list<int> buttons = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                          19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36,
                                          37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52};
    expect("Button", buttons, static_cast<QPushButton*>(nullptr));
    expect("Label", {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                     21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40},
           static_cast<QLabel*>(nullptr));
    expect("Edit", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, static_cast<QLineEdit*>(nullptr));
    expect("ComboBox", {1, 2, 3, 4, 5}, static_cast<QComboBox*>(nullptr));
    expect("CheckBox", {1, 2}, static_cast<QCheckBox*>(nullptr));
    expect("TrackBar", {1, 2, 3}, static_cast<QSlider*>(nullptr));
    // The QLabel check above passes for a plain label too. These must be ClickLabels, since
    // handlers hang on their click signals, such as Label20's clicked() and Label17's
    // doubleClicked().
    for (int n : {17, 19, 20, 22, 25, 26, 30, 36})
        EXPECT_NE(whole().findChild<ClickLabel*>(QStringLiteral("Label%1").arg(n)), nullptr) << n;
}

}  // namespace
}  // namespace zorv::test

namespace zorv::test {
namespace {

// Qt appends an application display name, once one is set, to every title
// bar; the program names itself without one, so titles are the captions.
// The program makes the graph and dialog windows when they are first needed;
// what the user sees of them is what windows made at start would show.
TEST_F(MainWindowTest, SecondaryWindowsAppearWhenFirstNeeded) {
    // Has to come before the checks for null below, which hold only while nothing has asked for
    // either window.
    form->MakeWindowsWhenNeeded();
    const auto topLevel = [](const char* objectName) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(objectName)) return w;
        // Both returns of the lambda must have the same type, so the null is cast to QWidget*.
        return static_cast<QWidget*>(nullptr);
    };
    EXPECT_EQ(topLevel("TForm2"), nullptr);
    EXPECT_EQ(topLevel("TForm3"), nullptr);

    form->Status().HandleLine("@M=U0012");  // the dialog keeps the number the window had at start
    emit ui().Label17->doubleClicked();
    QWidget* form3 = topLevel("TForm3");
    ASSERT_NE(form3, nullptr);
    EXPECT_TRUE(form3->isVisible());
    // The line handled above carries unit 12, so 00 shows that the dialog does not follow the
    // logger's current number.
    EXPECT_EQ(form3->findChild<QLineEdit*>("Edit1")->text(), QStringLiteral("00"));

    form->Memo1().ReplaceAll({"Start Year=2012 @1G=10", "date time,x(G),y(G),z(G),temperature(C)",
                              "2012/01/17 11:15:04.000,  5, -5,127, 25.0", "2012/01/17 11:15:05.000,  5, -5,127, 25.0",
                              "2012/01/17 11:15:06.000,  5, -5,127, 25.0",
                              "2012/01/17 11:15:07.000,  5, -5,127, 25.0"});
    // The graph is drawn from the listing, so the two heading lines and four records have to be in
    // Memo1 before the click.
    ui().Button12->click();
    QWidget* form2 = topLevel("TForm2");
    ASSERT_NE(form2, nullptr);
    EXPECT_TRUE(form2->isVisible());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
}

// Closing the main window ends the program's message loop, whichever of its
// other windows are open.
TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheProgram) {
    form->MakeWindowsWhenNeeded();
    form->show();
    emit ui().Label17->doubleClicked();  // the ID dialog
    form->Memo1().ReplaceAll({"Start Year=2012 @1G=10", "date time,x(G),y(G),z(G),temperature(C)",
                              "2012/01/17 11:15:04.000,  5, -5,127, 25.0",
                              "2012/01/17 11:15:05.000,  5, -5,127, 25.0"});
    ui().Button12->click();  // the graph window
    QStringList open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) open << w->objectName();
    // With these two still open, Qt's own rule of quitting after the last window closes cannot end
    // the loop, so the test depends on the main window doing it.
    ASSERT_TRUE(open.contains(QStringLiteral("TForm2")) && open.contains(QStringLiteral("TForm3")))
        << open.join(' ').toStdString();

    // Queued so that the close happens inside exec(); a quit requested before the loop runs has no
    // effect. Naming the form as context drops the call if the form is gone by then.
    QTimer::singleShot(0, form.get(), [this] { form->close(); });
    QTimer giveUp;  // the loop ends either way; a loop still running then fails the test
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    giveUp.start(5000);
    // 0 comes from the close, 1 from the timer after five seconds.
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST(ApplicationIdentity, NamesTheProgramWithoutATitleSuffix) {
    // The name is shared by the whole process, so it is put back at the end for the tests that run
    // later.
    const QString before = QCoreApplication::applicationName();
    SetApplicationIdentity();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("ZORV_UPDATER"));
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    // Qt returns the application name when no display name is set. Had SetApplicationIdentity()
    // set one, it would still be returned here in place of "probe".
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));  // no display name of its own
    QCoreApplication::setApplicationName(before);
}

}  // namespace
}  // namespace zorv::test
