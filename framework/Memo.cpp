#include "framework/Memo.h"

namespace fw {

namespace {
DWORD StyleOf(const MemoStyle& s)
{
    DWORD style = WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    if (s.readOnly)
        style |= ES_READONLY;
    if (s.verticalScrollBar)
        style |= WS_VSCROLL;
    if (!s.wordWrap)
        style |= ES_AUTOHSCROLL;
    return style;
}
} // namespace

Memo::Memo(DialogForm& form, const ControlArgs& args, const MemoStyle& style) : Control(form, args)
{
    SetTabStop(true);
    SetColor(SystemColor(COLOR_WINDOW));
    // The edit's dialog-key answer (DLGC_WANTALLKEYS for a multi-line edit)
    // keeps Enter and Esc away from the dialog's buttons. The form asks for it
    // without a message pointer, so the edit never switches to the dialog mode
    // in which it would close its parent on Esc.
    CreateStandardWindow("EDIT", StyleOf(style), WS_EX_CLIENTEDGE);
}

void Memo::SetLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    SetWindowTextA(Handle(), text.c_str());
}

std::string Memo::Text() const
{
    const int n = GetWindowTextLengthA(Handle());
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    const int got = GetWindowTextA(Handle(), text.data(), n + 1);
    text.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
    return text;
}

std::vector<std::string> Memo::Lines() const
{
    std::vector<std::string> lines;
    const std::string text = Text();
    if (text.empty())
        return lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return lines;
}

void Memo::SetReadOnly(bool readOnly) { SendMessageA(Handle(), EM_SETREADONLY, readOnly, 0); }

bool Memo::ReadOnly() const { return (GetWindowLongA(Handle(), GWL_STYLE) & ES_READONLY) != 0; }

HBRUSH Memo::BackgroundBrush()
{
    if (!brush_ || brushColor_ != GetColor()) {
        brushColor_ = GetColor();
        brush_.Reset(CreateSolidBrush(ColorToRgb(brushColor_)));
    }
    return brush_.Get();
}

bool Memo::HandleReflected(UINT msg, WPARAM wParam, LPARAM, LRESULT& result)
{
    // A read-only edit asks for the static colours; both get ours.
    if (msg != WM_CTLCOLOREDIT && msg != WM_CTLCOLORSTATIC)
        return false;
    const HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, ColorToRgb(Font().color));
    SetBkColor(dc, ColorToRgb(GetColor()));
    result = reinterpret_cast<LRESULT>(BackgroundBrush());
    return true;
}

} // namespace fw
