/*
 * Loads and saves config.ini through the shared settings table. LoadSettings takes each table row
 * from the parsed file, its fallback or its default, then runs UpgradeSettings on the loaded
 * values, keyed by the layout number read into General.CFG. SettingsFileText writes the table back
 * group by group, and SaveSettings replaces the file atomically, following a symbolic link and
 * leaving a read-only file alone.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "app/settings.h"
#include "app/settings_file.h"
#include "platform/platform.h"

namespace {
// Saved as General.CFG whatever that field holds, so a file written here skips every upgrade step
// on its next load.
constexpr int32_t kCurrentLayout = 19;

// The offered formats whose per-format keys a group holds, or nullptr.
const std::vector<std::string>* OfferedFormatsOf(std::string_view group) {
    if (group == "Input") return &OfferedInputFormats;
    if (group == "Output") return &OfferedOutputFormats;
    return nullptr;
}

bool IsWritten(const SettingInfo& info) {
    // Window rows are left out while SaveWindowPosition is 0, so on the next load they take their
    // fallback or default.
    if (std::string_view(info.group) == "Window" && Settings.General.SaveWindowPosition == 0) return false;
    return true;
}

void AppendKeyLine(const SettingInfo& info, std::string* out) {
    std::string value = info.field == &Settings.General.CFG ? std::to_string(kCurrentLayout) : SettingValueText(info);
    // A line break inside a value would end the line early and turn the rest into keys of their own.
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';
    *out += info.key;
    *out += " = ";
    *out += value;
    *out += "\r\n";
}

// A code no reader knows (a hand-edited file, a later version's) loads as the default.
bool IsKnownCode(const SettingInfo& info, const std::string& value) {
    // Text that is not a number reads as code 0 and is accepted; with codeCount 3, "2" is kept
    // while "3" and "-1" load the default.
    if (info.codeCount <= 0) return true;
    const int32_t code = ParseIntLikeAtoi(value);
    return code >= 0 && code < info.codeCount;
}

int32_t ReadOldKey(const IniFile& file, const char* group, const char* key) {
    std::string value;
    return IniLookup(file, group, key, &value) ? ParseIntLikeAtoi(value) : 0;
}

void UpgradeSettings(int32_t layout, const IniFile& file) {
    if (layout < 11 && Settings.Advanced.FilenameMask.find("%ext%") == std::string::npos)
        Settings.Advanced.FilenameMask += ".%ext%";
    // Layouts before 14 shift non-zero RAW load codes up by 2, so a stored 1 becomes 3.
    int32_t& rawLoadAs = Settings.Input.RAWLoadAs;
    if (layout < 14 && rawLoadAs != 0)  // saturating: the file may hold any number
        rawLoadAs = static_cast<int32_t>(std::min<int64_t>(int64_t{rawLoadAs} + 2, INT32_MAX));
    if (layout < kCurrentLayout) {
        if (int32_t mode = ReadOldKey(file, "Input", "PSD Color Model")) Settings.Input.PSDColorMode = mode;
        if (int32_t mode = ReadOldKey(file, "Output", "TIFF Color Model")) Settings.Output.TIFFColorMode = mode;
    }
}

// Writes through a symbolic link, so a linked config.ini stays linked.
std::filesystem::path SaveTarget(const std::string& path) {
    std::error_code error;
    std::filesystem::path target(path);
    if (std::filesystem::is_symlink(target, error)) {
        std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
        // A link that cannot be resolved is written as the path itself.
        if (!error) return resolved;
    }
    return target;
}

bool IsReadOnlyFile(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(path, error);
    // A missing or non-regular target counts as writable, so saving proceeds; only the owner's
    // write bit is checked.
    if (error || !std::filesystem::is_regular_file(status)) return false;
    return (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}
}  // namespace

void LoadSettings() {
    IniFile file;
    if (!ReadIniFile(Settings.SettingsPath, &file)) {
        ApplyDefaults(false);
    } else {
        for (const SettingInfo& info : SettingsTable()) {
            std::string value;
            const bool found = IniLookup(file, info.group, info.key, &value);
            // A found value with an unknown code goes to the default, not to fileFallback, which
            // only covers missing keys.
            if (found && IsKnownCode(info, value))
                StoreSettingText(info, value);
            else if (!found && info.fileFallback)
                StoreSettingText(info, info.fileFallback);
            else
                ApplySettingDefault(info, false);
        }
    }
    // Runs after every row is stored, because its steps read the loaded mask and codes; the code
    // check above saw the values before any upgrade.
    UpgradeSettings(Settings.General.CFG, file);
}

std::string SettingsFileText() {
    const std::vector<SettingInfo>& table = SettingsTable();
    // The byte order mark makes ParseIniText read the file as UTF-8.
    std::string out = "\xEF\xBB\xBF\r\n";
    for (size_t first = 0; first < table.size();) {
        const std::string_view group = table[first].group;
        size_t end = first;
        while (end < table.size() && table[end].group == group) ++end;
        out += "[";
        out += group;
        out += "]\r\n";
        for (size_t i = first; i < end; ++i)
            if (!table[i].formatOwner && IsWritten(table[i])) AppendKeyLine(table[i], &out);
        // Per-format rows follow in the order of the offered formats; rows owned by a format not
        // on the list, or in a group other than Input and Output, are never written.
        if (const std::vector<std::string>* formats = OfferedFormatsOf(group)) {
            for (const std::string& format : *formats)
                for (size_t i = first; i < end; ++i)
                    if (table[i].formatOwner && format == table[i].formatOwner && IsWritten(table[i]))
                        AppendKeyLine(table[i], &out);
        }
        out += "; \r\n";
        first = end;
    }
    return out;
}

void SaveSettings() {
    if (Settings.SettingsPath.empty()) return;
    std::filesystem::path target = SaveTarget(Settings.SettingsPath);
    // A read-only file is the user's way of freezing the settings; the rename would defeat it.
    if (IsReadOnlyFile(target)) return;
    WriteFileAtomically(target.string(), SettingsFileText());
}
