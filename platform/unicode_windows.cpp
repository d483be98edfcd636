/*
 * Converts texts between UTF-8 and the UTF-16 of the Windows interface; each function measures the
 * result with a call that writes nothing, then fills a string of that length with a second call.
 */
#include "platform/unicode_windows.h"

#include <windows.h>

std::wstring wideOf(std::string_view text) {
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    // Invalid UTF-8 makes the strict probe give zero; such a text is then measured and converted
    // in the ANSI code page instead.
    const UINT codePage = length > 0 ? CP_UTF8 : CP_ACP;
    if (length <= 0) length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string utf8Of(std::wstring_view text) {
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}
