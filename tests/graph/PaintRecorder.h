/*
 * Lets a test run painting code through a QPainter and then ask which words were drawn, and where,
 * without producing an image. The device hands the painter its engine; the engine stores text
 * items in drawing order and drops shapes and pixmaps; the query methods search that list
 * afterwards. Nothing here clears the list, so a recorder used for two paints answers for both
 * together.
 */
#pragma once
// A paint device that records what is drawn on it: the texts with their
// baseline positions, for checking the graph's labels by their words.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QString>
#include <vector>

namespace zorv::test {

struct DrawnText {
    QPointF baseline;
    QString text;
};

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Painter state is dropped, the transform included, so baselines are stored just as they
    // arrive.
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override { texts.push_back({p, item.text()}); }
    Type type() const override { return QPaintEngine::User; }
    std::vector<DrawnText> texts;
};

class PaintRecorder : public QPaintDevice {
public:
    explicit PaintRecorder(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<DrawnText>& Texts() const { return engine_.texts; }
    // The text drawn with its top-left corner at (x, y) in the given font, if any.
    bool HasTextAt(const QString& text, int x, int y, int ascent) const {
        // The engine receives baselines while callers think in top edges, so the ascent is added:
        // y 75 with ascent 12 matches a baseline that rounds to 87.
        for (const auto& t : engine_.texts)
            if (t.text == text && qRound(t.baseline.x()) == x && qRound(t.baseline.y()) == y + ascent) return true;
        return false;
    }
    bool HasText(const QString& text) const {
        for (const auto& t : engine_.texts)
            if (t.text == text) return true;
        return false;
    }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmWidthMM:
                // 25.4 mm per inch at 96 dpi, in whole numbers: 960 pixels give 254 mm.
                return size_.width() * 254 / 960;
            case PdmHeightMM:
                return size_.height() * 254 / 960;
            case PdmNumColors:
                return 0x7fffffff;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // Qt expects the ratio multiplied by its fixed scale here, so a ratio of 1 is the
                // scale itself.
                return int(QPaintDevice::devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(m);
        }
    }

private:
    QSize size_;
    // Mutable because paintEngine() is const yet must return a pointer the painter can write
    // through.
    mutable RecordingEngine engine_;
};

}  // namespace zorv::test
