// A layout string parsed once into a flat list of items.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace textio {

/// The kinds of layout item.
enum class ItemKind : std::uint8_t {
    integer,      ///< Iw
    fixed,        ///< Fw.d
    text,         ///< Aw (width 0: the length of the text item)
    skip,         ///< nX
    literal,      ///< '...'
    slash,        ///< /
    group_open,   ///< r( ; `width` holds the index of the matching group_close
    group_close,  ///< ) ; `width` holds the index of the matching group_open
};

/// One parsed item: a data item with its repeat count, a control item, or a group bracket.
struct LayoutItem {
    ItemKind kind;
    int repeat;              ///< r for data items and groups, 1 otherwise
    int width;               ///< w, n for nX, or the matching bracket's index for groups
    int digits;              ///< d of Fw.d
    std::string_view text;   ///< literal text (quotes removed, points into the layout string)
};

/// A layout such as "(I5,'       Number of boundaries')", parsed once and walked by every statement.
/// The string must outlive the Layout (layouts are string literals).
class Layout {
public:
    /// Parses `text`; a malformed layout is a programming error and aborts.
    explicit Layout(std::string_view text);

    /// The items, outer parentheses excluded.
    const std::vector<LayoutItem>& items() const { return items_; }
    /// Index of the item where reversion resumes.
    int reversion_point() const { return reversion_point_; }
    /// True when the layout holds at least one I, F or A item.
    bool has_data_items() const { return has_data_items_; }
    /// True when groups nest deeper than a walk can hold (reported when a statement uses the layout).
    bool too_deep() const { return too_deep_; }

private:
    std::vector<LayoutItem> items_;
    int reversion_point_ = 0;
    bool has_data_items_ = false;
    bool too_deep_ = false;
};

}  // namespace textio
