#pragma once
// The "イベント" window beside the graph: the recording's shock summary above
// a table of its events, a threshold box that recomputes them at once, and
// "レポート..." to save the shock report. Choosing an event (a click, or the
// arrow keys in the table) puts the graph's marker on its peak and gives the
// statistics window the event's span.
#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <functional>
#include <memory>
#include <optional>

#include "analysis/ShockEvents.h"
#include "report/ReportTexts.h"
#include "ui/widgets/DesignedWindow.h"
#include "ui_EventsWindow.h"

namespace zorv {

struct LoggerValues;
class Listing;
class ListingDocument;
struct GraphState;
class Dialogs;
class FileDialog;
class TForm2;

// The events as table rows: number, start, duration, X, Y, Z, vector sum,
// axis, temperature, irregular. Sorting uses each column's value (times and
// g), not its text.
class EventTableModel : public QAbstractTableModel {
public:
    enum Column { Number, Start, Duration, PeakX, PeakY, PeakZ, Vector, Axis, Temperature, Irregular, Columns };
    static constexpr int kSortRole = Qt::UserRole;

    void Set(const ShockSeries* series, const ShockAnalysis* analysis);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const ShockSeries* series_ = nullptr;
    const ShockAnalysis* analysis_ = nullptr;
};

class EventsWindow : public DesignedWindow<Ui::EventsWindow, 12> {
public:
    EventsWindow(TForm2& graphForm, GraphState& graph, const LoggerValues& logger, const ListingDocument& source,
                 Dialogs& dialogs, QWidget* parent = nullptr);
    ~EventsWindow() override;

    // Reads the graph's recording again (a new "グラフ") and shows its events
    // at the default threshold: the logger's detection threshold where the
    // recording came from the logger, else 2 g.
    void Reload();
    // The threshold box's value changed: events and summary again.
    void ThresholdChanged(double g);
    // Event `index` (in time order): the graph's marker on its peak, the
    // statistics window on its span (the dominant axis).
    void ChooseEvent(std::size_t index);
    // The row of the table the event shows in, after sorting.
    int RowOf(std::size_t index) const;

    // "レポート...": asks for a file and saves the report.
    void ReportClick();
    void SaveReport(const QString& path);

    const ShockSeries& Series() const { return series_; }
    const ShockAnalysis& Analysis() const { return analysis_; }
    // The language the window speaks (its translation's), for the report.
    static ReportLanguage WindowLanguage();

    // The logger's detection threshold in counts, when the connected logger
    // reported one (the main window's model).
    std::function<std::optional<int>()> loggerThresholdCounts;
    // Its recording interval and sampling ({interval, sampling}), for the
    // report of a recording that came from it.
    std::function<QStringList()> loggerIntervalSampling;
    // The report's save dialog (the tests script it).
    std::unique_ptr<FileDialog> reportDialog;

private:
    void Recompute(double thresholdG);
    void ShowSummary();       // the recording's: with each new recording
    void ShowEventSummary();  // the events': with each threshold
    void OnCurrentRowChanged(const QModelIndex& current);

    TForm2& graphForm_;
    GraphState& graph_;
    const LoggerValues& logger_;
    const ListingDocument& source_;
    Dialogs& dialogs_;
    ShockSeries series_;
    ShockAnalysis analysis_;
    EventTableModel model_;
    QSortFilterProxyModel sorted_;
    bool thresholdFromLogger_ = false;
    bool settingThreshold_ = false;
};

}  // namespace zorv
