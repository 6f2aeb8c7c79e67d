#pragma once
// Mouse buttons as the framework's events name them.
namespace fw {

enum class MouseButton { Left, Right, Middle };

} // namespace fw
