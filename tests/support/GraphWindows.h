#pragma once
// The graph and statistics windows as the main window makes them at the
// first "グラフ", for a fixture to mix in beside its main window: "グラフ"
// on that window then shows them.
#include <memory>

#include "app/TForm1.h"
#include "ui/graph/GraphState.h"
#include "ui/graph/TForm2.h"
#include "ui/graph/TForm4.h"

namespace zorv::test {

struct GraphWindows {
    void MakeGraphWindows(TForm1& form, LoggerValues& values, Dialogs& dialogs) {
        form2 = std::make_unique<TForm2>(values, form.Memo1(), graph, dialogs);
        form4 = std::make_unique<TForm4>(values, graph);
        form2->SetStatisticsWindow(form4.get());
        form.AttachGraph(*form2);
    }
    // The graph first: it holds the statistics window.
    void CloseGraphWindows() {
        form2.reset();
        form4.reset();
    }

    GraphState graph;  // the graph arrays and statistics the two windows share
    std::unique_ptr<TForm4> form4;
    std::unique_ptr<TForm2> form2;
};

}  // namespace zorv::test
