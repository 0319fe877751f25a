#pragma once
// The graph window's behaviour: the hand-over of the listing, the copy and
// conversion of its lines, the paint, and the navigation and selection
// controls. Handlers keep the design's names.
#include <QSize>
#include <Qt>
#include <functional>
#include <string>
#include <vector>

#include "core/Recording.h"
#include "ui/graph/GraphPainter.h"

class QPainter;

namespace zorv {

struct LoggerValues;
struct GraphState;
class Listing;
class ListingDocument;
class Dialogs;
class TForm2;

class GraphWindow {
public:
    GraphWindow(TForm2& form, LoggerValues& logger, const ListingDocument& source, GraphState& graph, Dialogs& dialogs);

    // The main window's "グラフ": hands the listing over and shows the window.
    void Button12Click(const Listing& listing);

    void FormCreate();
    void FormShow();
    void FormClose();
    void Button1Click();  // copy the handed-over lines into Memo1
    void Button3Click();  // reads the handed-over lines; shows nothing
    void Button4Click();  // convert Memo1's lines into the graph arrays
    void FormPaint(QPainter& painter, QSize outer);

    void ScrollBar1Change();
    void ComboBox1Change();
    void ComboBox2Change();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void FormMouseDown(int x);
    void Edit1DblClick();

    // Keys with the graph focused: Left/Right move the marker one sample,
    // Page Up/Down one division, Home/End to the first/last converted sample;
    // Ctrl+Plus/Minus step the time scale. False for any other key.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Steps the time-scale box through its entries (positive: finer), as
    // picking the entry does; nothing at either end of the list.
    void StepTimeScale(int steps);
    // Puts the whole recording in view: the marker near the middle of its
    // time and the finest scale that shows every sample; coarser than the
    // list's last entry, a scale as Edit8 takes one typed.
    void ShowWholeRecording();

    // The user edited Memo1: the next conversion reads the widget's text.
    void Memo1Edited() { memoEdited_ = memoEdited_ || !fillingMemo_; }
    // The window's size changed: the copy is filled once it comes into view.
    void Memo1InView();
    std::vector<std::string> Memo1Lines() const;

    // The screen's height, for placing the statistics window.
    std::function<int()> screenHeight;

private:
    void Repaint();
    void ShowMemo1();

    TForm2& form_;
    LoggerValues& logger_;
    const ListingDocument& source_;
    GraphState& graph_;
    Dialogs& dialogs_;
    GraphPainter painter_;
    Recording memoLines_;  // the window's copy of the lines
    bool memoEdited_ = false;
    bool fillingMemo_ = false;
    bool memoStale_ = false;  // Memo1 does not show memoLines_ yet
};

}  // namespace zorv
