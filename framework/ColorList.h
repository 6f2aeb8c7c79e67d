#pragma once
// The colour drop-down's contents without any window: the twenty listed
// colours, the name map by colour key, and the selection rule that appends a
// "Custom" entry for a value that is not listed.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/Colors.h"

namespace fw {

struct NamedColor {
    const char* key;
    Color value;
    const char* name;
};

// The entries the list is filled with, in their order.
std::span<const NamedColor> StandardColors();
// Key to name: the twenty listed colours, then thirty system colours.
std::span<const NamedColor> ColorNameMap();

// The key of a colour value ("clNavy", "clBtnFace"), or none for a value without one.
std::optional<std::string> ColorKeyOf(Color value);
// The name the map gives for the value's key, or none.
std::optional<std::string> ColorNameOf(Color value);

struct ColorListItem {
    Color value;
    std::string text;
};

class ColorListModel {
public:
    static constexpr int kNoSelection = -1;
    static constexpr const char* kCustomText = "Custom";

    // Adds the standard entries and selects the first; true when the selection changed.
    bool Fill();
    // Selects the entry holding the value, appending a "Custom" entry when none
    // does; true when the selection changed.
    bool SelectColor(Color value);
    // Selects an entry by position (a pick in the list); true when the selection changed.
    bool SelectIndex(int index);

    const std::vector<ColorListItem>& Items() const { return items_; }
    int SelectedIndex() const { return selected_; }
    Color SelectedColor() const { return value_; }
    // The text painted for an entry: the map's name for its colour, else its own text.
    std::string DisplayName(int index) const;

private:
    std::vector<ColorListItem> items_;
    int selected_ = kNoSelection;
    Color value_ = 0;
};

} // namespace fw
