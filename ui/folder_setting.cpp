#include "ui/folder_setting.h"

#include <windows.h>

#include "fs/win32_path.h"

namespace morvane {

std::string FolderSetting::Read() const {
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), kFolderSettingValue, RRF_RT_REG_SZ, nullptr,
                   nullptr, &size) != ERROR_SUCCESS) {
    return kDefaultDataFolder;
  }
  std::wstring folder(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), kFolderSettingValue, RRF_RT_REG_SZ, nullptr,
                   folder.data(), &size) != ERROR_SUCCESS) {
    return kDefaultDataFolder;
  }
  folder.resize(size / sizeof(wchar_t));
  while (!folder.empty() && folder.back() == L'\0') folder.pop_back();
  std::string utf8;
  if (!Utf8FromUtf16(folder, &utf8)) return kDefaultDataFolder;
  return utf8;
}

bool FolderSetting::Write(std::string_view folder) const {
  std::wstring text;
  if (!Utf16FromUtf8(folder, &text)) return false;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  const LONG status = RegSetValueExW(key, kFolderSettingValue, 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(text.c_str()), bytes);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

}  // namespace morvane
