#pragma once
// The layout of a string-table resource: block n holds the strings with ids
// 16n - 16 .. 16n - 1, each as a 16-bit length followed by that many UTF-16
// units, an absent string as length 0.
#include <optional>
#include <span>
#include <string>

// The resource name of the block that holds a string id.
unsigned StringBlockName(unsigned id);

// The string with this id from its block's data; nullopt when the block is
// too short to hold it (a damaged resource) and an empty string when absent.
std::optional<std::u16string> StringFromBlock(std::span<const char16_t> block, unsigned id);
