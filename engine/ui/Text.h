// A label: UTF-8 text laid out in its rectangle (shaped, wrapped, aligned, optionally best-fit) and
// drawn from the shared glyph atlas. The layout is cached until the text, a setting, the rectangle or
// the canvas's raster scale changes, so a static label costs one geometry call per frame and no work.
// It reports its preferred size to layouts (width unwrapped, height wrapped at its width).
#pragma once
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
    VT_COMPONENT(Text)
public:
    Text();
    Text(const Text& o);

    const std::string& text() const { return _text; }
    void SetText(const std::string& t);
    // The font in use (the default one when none was set).
    std::shared_ptr<Font> font() const;
    void SetFont(std::shared_ptr<Font> f) { Set(_settings.font, std::move(f)); }
    int fontSize() const { return _settings.fontSize; }
    void SetFontSize(int s) { Set(_settings.fontSize, std::max(1, s)); }
    FontStyle fontStyle() const { return _settings.fontStyle; }
    void SetFontStyle(FontStyle s) { Set(_settings.fontStyle, s); }
    float lineSpacing() const { return _settings.lineSpacing; }
    void SetLineSpacing(float v) { Set(_settings.lineSpacing, v); }
    TextAnchor alignment() const { return _settings.alignment; }
    void SetAlignment(TextAnchor a) { Set(_settings.alignment, a); }
    HorizontalWrapMode horizontalOverflow() const { return _settings.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { Set(_settings.horizontalOverflow, m); }
    VerticalWrapMode verticalOverflow() const { return _settings.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m) { Set(_settings.verticalOverflow, m); }
    bool resizeTextForBestFit() const { return _settings.resizeTextForBestFit; }
    void SetResizeTextForBestFit(bool v) { Set(_settings.resizeTextForBestFit, v); }
    int resizeTextMinSize() const { return _settings.resizeTextMinSize; }
    void SetResizeTextMinSize(int v) { Set(_settings.resizeTextMinSize, v); }
    int resizeTextMaxSize() const { return _settings.resizeTextMaxSize; }
    void SetResizeTextMaxSize(int v) { Set(_settings.resizeTextMaxSize, v); }
    bool supportRichText = false; // kept for templates; markup is shown as written

    // The current layout in the rectangle (computed on demand).
    const TextLayout& layout();
    int lineCount() { return static_cast<int>(layout().lines.size()); }
    // The settings this text lays out with, for the rectangle's current size.
    TextGenerationSettings GenerationSettings(Vec2 extents) const;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float preferredWidth() const override;
    float preferredHeight() const override;
    float flexibleWidth() const override { return -1; }
    float flexibleHeight() const override { return -1; }

    const Texture* mainTexture() const override;
    void DrawUI(const UIDrawContext& ctx) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    uint64_t MeshKey() const override;

private:
    template <class T> void Set(T& f, T v) {
        if (f == v) return;
        f = std::move(v);
        Changed();
    }
    void Changed();
    float RasterScale() const;

    std::string _text;
    TextGenerationSettings _settings;
    TextLayout _layout;
    bool _layoutValid = false;
    Vec2 _layoutExtents;
    float _layoutScale = 0;
    struct PageBatch {
        int page, indexStart, indexCount;
    };
    std::vector<PageBatch> _batches;
    std::vector<Batch> _resolved;
    mutable float _prefWidth = -1, _prefHeight = -1, _prefHeightWidth = -1;
};

} // namespace engine
