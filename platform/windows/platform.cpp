/*
 * Windows side of the platform. The start folder is the running program's own folder, held by a
 * FolderLock that waits until no other build holds that folder. The waiting window is a plain
 * Win32 window with one static label, sized from the screen's DPI and painted once without a
 * message loop. Its handle and the label's font are kept in window_ and font_ until the
 * destructor. A fatal report goes to the terminal and then to a message box owned by that window
 * when there is one.
 */
#include "platform/windows/platform.h"

#include <windows.h>

#include <cstdio>

#include "platform/application_title.h"
#include "platform/folder_lock.h"
#include "platform/start_folder.h"
#include "platform/terminal_lines.h"
#include "platform/waiting_window_layout.h"
#include "platform/windows/text.h"

namespace scenario {
namespace {

constexpr wchar_t kWindowClass[] = L"ScenarioBuilderForm";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;

// The class uses DefWindowProcW, so the window handles no message of its own, and it shows the
// wait cursor. A class already registered counts as success, so the window can be made again
// within one process.
bool register_window_class(HINSTANCE instance) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT));
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

WindowsPlatform::~WindowsPlatform() {
  // The window, and the label with it, goes before the font, because a font must not be deleted
  // while a window still draws with it.
  if (window_ != nullptr) DestroyWindow(static_cast<HWND>(window_));
  if (font_ != nullptr) DeleteObject(static_cast<HFONT>(font_));
}

std::string WindowsPlatform::start_folder() { return executable_folder(); }

std::unique_ptr<FolderHold> WindowsPlatform::hold_start_folder() {
  return std::make_unique<FolderLock>(start_folder());
}

void WindowsPlatform::show_waiting_window() {
  say_on_terminal(kWaitingText);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!register_window_class(instance)) return;

  const HDC screen = GetDC(nullptr);
  // Without a screen device context, the standard logical 96 DPI is assumed.
  const int horizontal_dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  const int vertical_dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  const WaitingWindowPixels px = waiting_window_pixels(horizontal_dpi, vertical_dpi);

  RECT frame{0, 0, px.client_width, px.client_height};
  // Grows the rectangle from the client area to the outer frame, so the area inside the borders
  // and caption is exactly the computed size.
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  const HWND window = CreateWindowExW(0, kWindowClass, utf8_to_wide(kWaitingWindowCaption).c_str(), kWindowStyle,
                                      CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                      nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return;
  window_ = window;

  const HWND label =
      CreateWindowExW(0, L"STATIC", utf8_to_wide(kWaitingText).c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                      px.label_left, px.label_top, px.label_width, px.label_height, window, nullptr, instance, nullptr);
  // A negative height asks for the character height in pixels rather than the cell height.
  const HFONT font = CreateFontW(-px.font_height, 0, 0, 0, kWaitingFontWeight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                                 utf8_to_wide(kWaitingFontFace).c_str());
  // Kept even when the label failed, so that the destructor deletes it.
  font_ = font;
  if (label != nullptr && font != nullptr) SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  ShowWindow(window, SW_SHOWNORMAL);
  // Paints the window and its label now, without a message loop.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
}

int WindowsPlatform::show_fatal_report(const std::string& message) {
  say_on_terminal(message);
  // With no waiting window the owner is null and the box stands alone. The result is the button
  // pressed, or 0 when the box could not be shown.
  return MessageBoxW(static_cast<HWND>(window_), utf8_to_wide(message).c_str(), utf8_to_wide(kApplicationTitle).c_str(),
                     MB_OK);
}

void WindowsPlatform::end_process(int status) {
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(status));
}

}  // namespace scenario
