// The English windows in the design's fixed geometry: every text a
// translation changes fits its control with a tenth of the control's room
// to spare, measured with the font the program uses here; and no English
// window, caption, item or tooltip keeps a Japanese character.
//
// What a control's text may use: a button's width less the style's bevel, a
// check box's less its indicator and spacing, a label's contents (the
// design's labels do not grow: a text wider than the label is cut off at
// its edge), a selector's edit field. A text the translation leaves as the
// design has it ("ON", "DeviceManager", the placeholders) is the design's
// own and is not measured.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <map>
#include <memory>
#include <optional>

#include "core/LoggerModel.h"
#include "graph/GraphScale.h"
#include "support/Form1Fixture.h"
#include "support/ScopedLanguage.h"
#include "ui/graph/GraphState.h"
#include "ui/graph/TForm2.h"
#include "ui/graph/TForm4.h"
#include "ui/settings/StartControl.h"
#include "ui/settings/TForm3.h"
#include "ui/settings/TForm5.h"
#include "ui/settings/TForm6.h"

namespace zorv::test {
namespace {

constexpr double kSpare = 0.10;  // of the control's room

const QRegularExpression kJapanese(
    QStringLiteral("[\\x{3000}-\\x{30FF}\\x{3400}-\\x{4DBF}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));

int TextWidth(const QWidget& w, const QString& text) {
    const QFontMetrics fm(w.font());
    int widest = 0;
    for (const QString& line : text.split(u'\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The width a control's text may take; -1 for a control without a text of its own.
int Room(const QWidget& w) {
    QStyle* style = w.style();
    if (const auto* b = qobject_cast<const QPushButton*>(&w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.features = b->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        const QSize bevel = style->sizeFromContents(QStyle::CT_PushButton, &opt, QSize(0, 0), b);
        return b->width() - bevel.width();
    }
    if (const auto* c = qobject_cast<const QCheckBox*>(&w))
        return c->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, c) -
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, c);
    if (const auto* l = qobject_cast<const QLabel*>(&w))
        return l->contentsRect().width() - 2 * l->margin() - std::max(l->indent(), 0);
    if (const auto* box = qobject_cast<const QComboBox*>(&w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        opt.editable = box->isEditable();
        opt.frame = box->hasFrame();
        const QRect field = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
        // The editable field's line edit keeps 2 pixels on either side of its text.
        return field.width() - (box->isEditable() ? 4 : 0);
    }
    return -1;
}

// Every text a window shows in its controls, by form, control and item.
struct Shown {
    QWidget* control;
    QString text;
};
using Texts = std::map<QString, Shown>;

void Collect(QWidget& form, Texts& texts) {
    const QString name = form.objectName();
    texts[name + QStringLiteral(":title")] = {nullptr, form.windowTitle()};
    for (QWidget* w : form.findChildren<QWidget*>()) {
        const QString key = name + u':' + w->objectName();
        if (!w->toolTip().isEmpty()) texts[key + QStringLiteral(":tip")] = {nullptr, w->toolTip()};
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts[key] = {w, b->text()};
        else if (auto* l = qobject_cast<QLabel*>(w))
            texts[key] = {w, l->text()};
        else if (auto* box = qobject_cast<QComboBox*>(w)) {
            texts[key] = {w, box->currentText()};
            for (int i = 0; i < box->count(); ++i)
                texts[key + QStringLiteral(":item") + QString::number(i)] = {w, box->itemText(i)};
        }
    }
}

// The windows, made as the program makes them, and the texts they show.
class Windows : public Form1Fixture {
protected:
    void SetUp() override {}  // each language makes its own

    Texts Make() {
        Create();
        form2 = std::make_unique<TForm2>(values(), form->Memo1(), graph, dialogs);
        form4 = std::make_unique<TForm4>(values(), graph);
        form3 = std::make_unique<TForm3>();
        form5 = std::make_unique<TForm5>();
        form6 = std::make_unique<TForm6>();
        Texts texts;
        for (QWidget* w :
             std::initializer_list<QWidget*>{&whole(), form2.get(), form4.get(), form3.get(), form5.get(), form6.get()})
            Collect(*w, texts);
        return texts;
    }
    void TearDown() override {
        form2.reset();
        form4.reset();
        form3.reset();
        form5.reset();
        form6.reset();
        form.reset();
    }

    GraphState graph;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm4> form4;
    std::unique_ptr<TForm3> form3;
    std::unique_ptr<TForm5> form5;
    std::unique_ptr<TForm6> form6;
};

class TranslationFit : public Windows {};

TEST_F(TranslationFit, EnglishTextsFitTheirControlsWithRoomToSpare) {
    const Texts japanese = Make();
    ASSERT_FALSE(japanese.empty());
    TearDown();

    ScopedLanguage english(UiLanguage::English);
    ASSERT_TRUE(english.Loaded());
    Texts shown = Make();
    Texts design = japanese;

    // Texts the windows show later, in the controls that show them.
    const struct {
        QWidget* control;
        const char* context;
        const char* source;
    } later[] = {
        {ui().Button4, "TForm1", "待機"},         {ui().Button4, "TForm1", "接続"},
        {ui().Button10, "TForm1", "もどる"},      {ui().Label19, "TForm1", "BZ-OFF"},
        {ui().ComboBox4, "LoggerModel", "開始"},  {ui().ComboBox4, "LoggerModel", "Sleep"},
        {ui().ComboBox3, "LoggerModel", "0.5秒"}, {ui().ComboBox3, "LoggerModel", "0.16秒"},
        {form4->ui.Label1, "TForm4", "開始:"},    {form4->ui.Label2, "TForm4", "終了:"},
    };
    int n = 0;
    for (const auto& t : later) {
        const QString key = QStringLiteral("later%1").arg(n++);
        shown[key] = {t.control, QCoreApplication::translate(t.context, t.source)};
        design[key] = {t.control, QString::fromUtf8(t.source)};
    }
    // The statistics at their widest: the largest magnitudes, the full count.
    for (const auto& [label, head] : {std::pair{form4->ui.Label3, "●最大値  : "},
                                      {form4->ui.Label4, "●最小値  : "},
                                      {form4->ui.Label7, "●平均値  : "}}) {
        const std::string text =
            StatValueText(QCoreApplication::translate("TForm4", head).toStdString(), -32768, 1, false);
        shown[QStringLiteral("later%1").arg(n++)] = {label, QString::fromStdString(text)};
    }
    shown[QStringLiteral("later%1").arg(n++)] = {form4->ui.Label5,
                                                 QCoreApplication::translate("TForm4", "●データ数  : %1個").arg(72020)};

    int measured = 0;
    for (const auto& [key, s] : shown) {
        SCOPED_TRACE(key.toStdString() + " \"" + s.text.toStdString() + "\"");
        EXPECT_FALSE(kJapanese.match(s.text).hasMatch()) << "a Japanese character in the English windows";
        if (!s.control) continue;
        const auto original = design.find(key);
        if (original != design.end() && original->second.text == s.text) continue;  // the design's own text
        const int room = Room(*s.control);
        ASSERT_GE(room, 0);
        const int width = TextWidth(*s.control, s.text);
        EXPECT_LE(width, room - kSpare * room) << "needs " << width << " px of " << room << " (less a tenth)";
        ++measured;
    }
    EXPECT_GT(measured, 60) << "the English windows translate the design's texts";
}

// The handlers pick by an item's place: the forms' lists and the tables the
// handlers index are in the same order, and a pick in the English window
// does what the same pick does in the Japanese one.
class SelectorOrder : public Windows {};

TEST_F(SelectorOrder, TheListsMatchTheTablesInEitherLanguage) {
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Japanese");
        std::optional<ScopedLanguage> language;
        if (english) language.emplace(UiLanguage::English);
        Make();
        QComboBox* scale = form2->ui.ComboBox1;
        ASSERT_EQ(scale->count(), 17);  // 16 scales and the blank item
        for (int i = 0; i < scale->count(); ++i) {
            SCOPED_TRACE(scale->itemText(i).toStdString());
            const auto item = TimeScaleItemAt(i);
            ASSERT_EQ(item.has_value(), i < 16);
            if (!item) continue;
            if (!english) {
                EXPECT_EQ(scale->itemText(i), QString::fromUtf8(item->text.data(), qsizetype(item->text.size())));
            }
            // The user picks the item: the scale in Edit8 is the table's.
            form2->ui.Edit8->setText(QStringLiteral("0"));
            scale->setCurrentIndex(i);
            emit scale->activated(i);
            EXPECT_EQ(form2->ui.Edit8->text(), QString::number(item->scaleValue));
        }
        EXPECT_EQ(ui().ComboBox4->count(), 3);
        EXPECT_EQ(StartControl::SelectorItems(),
                  (QStringList{ui().ComboBox4->itemText(0), ui().ComboBox4->itemText(1), ui().ComboBox4->itemText(2)}));
        TearDown();
    }
}

}  // namespace
}  // namespace zorv::test
