#ifndef MORVANE_UI_FOLDER_SETTING_H_
#define MORVANE_UI_FOLDER_SETTING_H_

// The one setting kept between runs: the data folder of the last scan that found its folder, in
// the current user's registry. A registry that cannot be read or written never stops the program.

#include <string>
#include <string_view>

namespace morvane {

// Below HKEY_CURRENT_USER: the application "MORVA", its section "Directories".
inline constexpr const wchar_t* kFolderSettingKey = L"Software\\MORVA\\Directories";
inline constexpr const wchar_t* kFolderSettingValue = L"Decompiled_Data";
inline constexpr const char* kDefaultDataFolder = "C:\\Program Files\\Sierra\\Homeworld 2\\Data\\";

class FolderSetting {
 public:
  // `key` below HKEY_CURRENT_USER; tests point it at a key of their own.
  explicit FolderSetting(std::wstring key) : key_(std::move(key)) {}

  // The stored folder in UTF-8, or kDefaultDataFolder when none can be read or UTF-8 cannot write
  // it.
  std::string Read() const;

  // Stores `folder` (UTF-8), creating the key when needed. False when the registry refused or the
  // folder is not UTF-8.
  bool Write(std::string_view folder) const;

 private:
  std::wstring key_;
};

}  // namespace morvane

#endif  // MORVANE_UI_FOLDER_SETTING_H_
