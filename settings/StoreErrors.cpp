#include "settings/StoreErrors.h"

#include "framework/Application.h"

namespace settings {

void ShowCaughtError() noexcept
{
    try {
        if (fw::Application::Exists())
            fw::Application::Instance().HandleException();
    } catch (...) {
        // Called from destructors: an error box that fails has nowhere to go.
    }
}

} // namespace settings
