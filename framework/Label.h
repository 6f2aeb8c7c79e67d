#pragma once
// A static text: caption, alignment, vertical layout, word wrap, background
// colour or transparency, and auto-size or a fixed box.
#include <string>

#include "framework/GraphicControl.h"

namespace fw {

enum class Alignment { Left, Right, Center };
enum class TextLayout { Top, Center, Bottom };

class Label : public GraphicControl {
public:
    Label(DialogForm& form, const ControlArgs& args);

    void SetCaption(const std::string& caption);
    const std::string& Caption() const { return caption_; }
    void SetAlignment(Alignment alignment);
    Alignment GetAlignment() const { return alignment_; }
    void SetLayout(TextLayout layout);
    void SetWordWrap(bool wrap);
    bool WordWrap() const { return wordWrap_; }
    // When on, the label takes the size of its text; when off it keeps its box.
    void SetAutoSize(bool autoSize);
    bool AutoSize() const { return autoSize_; }

protected:
    void Paint(HDC dc) override;
    void FontChanged() override { AdjustSize(); }

private:
    UINT TextFlags() const;
    void AdjustSize();
    void DrawCaption(HDC dc, RECT r, UINT flags);

    std::string caption_;
    Alignment alignment_ = Alignment::Left;
    TextLayout layout_ = TextLayout::Top;
    bool wordWrap_ = false;
    bool autoSize_ = false;
};

} // namespace fw
