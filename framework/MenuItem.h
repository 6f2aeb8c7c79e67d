#pragma once
// One item of a popup menu: caption ("-" for a separator line; "&" marks the
// accelerator, "&&" is one ampersand), check, enabled, visible, default, image
// index and OnClick. An item linked to an action takes caption, image, check,
// enabled, visible and the handler from it and follows its changes. Owner-drawn
// items are measured and painted through OnMeasureItem and OnAdvancedDrawItem,
// or in the standard way when those are not set.
#include <windows.h>

#include <functional>
#include <string>

#include "framework/ActionList.h"

namespace fw {

class PopupMenu;

// The platform's draw state of an owner-drawn item.
struct OwnerDrawState {
    bool selected = false;
    bool grayed = false;
    bool disabled = false;
    bool checked = false;
    bool focused = false;
    bool isDefault = false;
    bool noAccel = false;

    static OwnerDrawState FromOds(UINT ods);
};

class MenuItem : public ActionClient {
public:
    MenuItem(PopupMenu& menu, std::string name, UINT command);
    virtual ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::string& Name() const { return name_; }
    UINT Command() const { return command_; }
    PopupMenu& Menu() const { return menu_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    bool IsLine() const { return caption_ == "-"; }
    bool Checked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool Default() const { return default_; }
    void SetDefault(bool isDefault) { default_ = isDefault; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index) { imageIndex_ = index; }

    // Links the item to an action (null unlinks); the item takes the action's state at once.
    void SetAction(Action* action);
    Action* GetAction() const { return action_; }

    // The item was chosen: executes the linked action, otherwise runs OnClick.
    void Click();
    std::function<void()> OnClick;

    // Raised after the standard size has been computed; may change both.
    std::function<void(MenuItem& item, HDC dc, int& width, int& height)> OnMeasureItem;
    // Replaces the standard painting of the item.
    std::function<void(MenuItem& item, HDC dc, const RECT& rect, OwnerDrawState state)> OnAdvancedDrawItem;

    // The standard size, then OnMeasureItem.
    void MeasureItem(HDC dc, int& width, int& height);
    // OnAdvancedDrawItem when set, otherwise the standard painting.
    void AdvancedDrawItem(HDC dc, const RECT& rect, OwnerDrawState state);
    // The platform's look: background, highlight, image or check mark, caption, separator line.
    void PaintStandard(HDC dc, const RECT& rect, OwnerDrawState state) const;

private:
    void ActionChanged(const Action& action) override;
    void ActionDestroyed(const Action& action) override;

    PopupMenu& menu_;
    std::string name_;
    UINT command_;
    std::string caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    bool default_ = false;
    int imageIndex_ = -1;
    Action* action_ = nullptr;
};

} // namespace fw
