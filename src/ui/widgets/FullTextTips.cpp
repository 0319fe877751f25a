/*
 * Gives listed widgets a tooltip with the longer wording of their caption. Each row of kTips names
 * a form, a widget and a caption; AddFullTextTips picks the rows of the form it is given and looks
 * the caption up in the translations under the "full text" disambiguation. DesignedWindow calls it
 * after setupUi, which creates the widgets and sets the names that the search relies on.
 */
#include "ui/widgets/FullTextTips.h"

#include <QCoreApplication>

namespace zorv {
namespace {

// QT_TRANSLATE_NOOP3 gives the source text and its disambiguation.
struct Caption {
    const char* source;   // the design's caption
    const char* comment;  // "full text"
};

// form serves twice: as the object name to match and as the translation context. widget is the
// object name of the control within that form.
struct Tip {
    const char* form;
    const char* widget;
    Caption caption;
};

// A new row needs the exact object names, since a row that matches nothing is skipped silently.
// Forms without rows, such as TForm5, pass through with no change.
constexpr Tip kTips[] = {
    {"TForm1", "Button4", QT_TRANSLATE_NOOP3("TForm1", "接<->続", "full text")},
    {"TForm1", "Button30", QT_TRANSLATE_NOOP3("TForm1", "取得", "full text")},
    {"TForm1", "Button10", QT_TRANSLATE_NOOP3("TForm1", "モニタ", "full text")},
    {"TForm1", "Button37", QT_TRANSLATE_NOOP3("TForm1", "準備", "full text")},
    {"TForm1", "Button38", QT_TRANSLATE_NOOP3("TForm1", "確認", "full text")},
    {"TForm1", "Button39", QT_TRANSLATE_NOOP3("TForm1", "更新", "full text")},
    {"TForm1", "Label4", QT_TRANSLATE_NOOP3("TForm1", "閾値", "full text")},
    {"TForm1", "Label7", QT_TRANSLATE_NOOP3("TForm1", "サンプリング周期", "full text")},
    {"TForm1", "Label17", QT_TRANSLATE_NOOP3("TForm1", "本体番号", "full text")},
    {"TForm1", "Label28", QT_TRANSLATE_NOOP3("TForm1", "閾値超検出", "full text")},
    {"TForm1", "Label30", QT_TRANSLATE_NOOP3("TForm1", "開始設定", "full text")},
    {"TForm1", "Label26", QT_TRANSLATE_NOOP3("TForm1", "予約日時", "full text")},
    {"TForm1", "Label10", QT_TRANSLATE_NOOP3("TForm1", "データ数", "full text")},
    {"TForm1", "Label14", QT_TRANSLATE_NOOP3("TForm1", "開始年", "full text")},
    {"TForm1", "Button2", QT_TRANSLATE_NOOP3("TForm1", "新規開始", "full text")},
    {"TForm1", "Button16", QT_TRANSLATE_NOOP3("TForm1", "時間表示", "full text")},
    {"TForm1", "Button6", QT_TRANSLATE_NOOP3("TForm1", "保存", "full text")},
    {"TForm1", "Button23", QT_TRANSLATE_NOOP3("TForm1", "表示", "full text")},
    {"TForm1", "Button8", QT_TRANSLATE_NOOP3("TForm1", "確認2", "full text")},
    {"TForm1", "Button9", QT_TRANSLATE_NOOP3("TForm1", "検出値", "full text")},
    {"TForm1", "Label29", QT_TRANSLATE_NOOP3("TForm1", "受信残り", "full text")},
    {"TForm1", "Label34", QT_TRANSLATE_NOOP3("TForm1", "メモ", "full text")},
    {"TForm2", "ComboBox1", QT_TRANSLATE_NOOP3("TForm2", "分", "full text")},  // the time scale's units
};

}  // namespace

// The wording is looked up once, during the call, so a tip keeps the language that was installed
// then.
void AddFullTextTips(QWidget& form) {
    const QByteArray name = form.objectName().toUtf8();
    for (const Tip& tip : kTips) {
        if (name != tip.form) continue;
        QWidget* widget = form.findChild<QWidget*>(QString::fromUtf8(tip.widget));
        if (!widget) continue;
        const QString full = QCoreApplication::translate(tip.form, tip.caption.source, tip.caption.comment);
        // translate returns the source text when it finds no translation. Without one, "保存" comes
        // back as "保存" and the widget keeps whatever tooltip it had.
        if (full != QString::fromUtf8(tip.caption.source)) widget->setToolTip(full);
    }
}

}  // namespace zorv
