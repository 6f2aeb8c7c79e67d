#pragma once

namespace settings {

// Shows the exception being handled in the standard error box, as the
// automatic loads and saves do; call from a catch block. Nothing escapes.
void ShowCaughtError() noexcept;

} // namespace settings
