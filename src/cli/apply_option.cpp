/*
 * Applies one parsed option, from the command line or a profile line, to the job, the console
 * flags or a setting. Targets other than Setting write Job or console state directly. A Setting
 * option finds its setting by group and key and may first store a switch value into a second
 * setting. StoreValue then converts the text by option kind and writes it through the setting's
 * untyped field pointer according to the setting type. Value problems become queued warnings
 * carrying the caller's location suffix; only a refused profile returns an error text.
 */
#include "app/job.h"
#include "app/settings.h"
#include "cli/keywords.h"
#include "cli/options.h"

namespace {

// A matched pair only, so a text that merely ends in a quoted word keeps its quotes.
std::string RemoveOuterQuotes(const std::string& text) {
    // Example: a quoted "a b" becomes a b and two quotes alone become an empty string, while a
    // lone quote or x" stays as it is.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

// Returns the number as stored: a one-byte field keeps the low byte only.
int32_t StoreNumber(const SettingInfo& setting, int32_t value) {
    // The return value shows StoreValue a cut: for 300 into an Int8 field the returned byte
    // differs from 300, so a warning follows.
    switch (setting.type) {
        case SettingType::Int32:
        case SettingType::Date: *static_cast<int32_t*>(setting.field) = value; break;
        case SettingType::Int8:
        case SettingType::Flag: return *static_cast<int8_t*>(setting.field) = LowByte(value);
        case SettingType::Float32:
        case SettingType::Text:
        case SettingType::Colour: break;  // no option writes a number there; the table test holds it
    }
    return value;
}

void Warn(const std::string& text) { ConsoleWarnings.push_back(text); }

// An unknown word stands for code 0; the warning names the word that means it.
void CheckKeyword(const OptionInfo& option, const std::string& word, const std::string& where) {
    // The first pass returns quietly on a match, case aside. Otherwise the second pass picks the
    // first word with code 0, the code KeywordToCode gives an unknown word; for example, list 6
    // turns XYZ into "using RGB".
    const std::vector<Keyword>& list = KeywordList(option.keywordList);
    for (const Keyword& entry : list)
        if (EqualsIgnoringAsciiCase(entry.word, word)) return;
    std::string meaning;
    for (const Keyword& entry : list)
        if (entry.code == 0 && meaning.empty()) meaning = entry.word;
    Warn("Unknown value " + word + " for " + LowerAscii(option.name) + where + ", using " + meaning);
}

void WarnUnlessWhole(const OptionInfo& option, const std::string& value, bool whole, const std::string& used,
                     const std::string& where) {
    if (whole) return;
    // A used value of "0" is read as nothing parsed; the Decimal path always passes "0", so its
    // warning always says "is not a number".
    const bool nothing = used == "0";
    Warn("Value " + value + " for " + LowerAscii(option.name) + where + (nothing ? " is not a number" : " cut short") +
         ", using " + used);
}

void StoreValue(const SettingInfo& setting, const OptionInfo& option, const std::string& value,
                const std::string& where) {
    switch (option.kind) {
        // A flag ignores its value text and stores the table's flagValue.
        case OptionKind::Flag: StoreNumber(setting, option.flagValue); break;
        case OptionKind::Integer: {
            bool whole = false;
            const int32_t number = ParseOptionInteger(value, &whole);
            const int32_t stored = StoreNumber(setting, number);
            // A value that parsed whole but does not fit a one-byte field still warns, naming the
            // byte actually stored.
            WarnUnlessWhole(option, value, whole && stored == number, std::to_string(stored), where);
            break;
        }
        case OptionKind::Keyword:
            CheckKeyword(option, TrimBlanks(value), where);
            StoreNumber(setting, KeywordToCode(option.keywordList, TrimBlanks(value)));
            break;
        case OptionKind::Decimal:
            // ParseOptionDecimal returns 0 unless the text is whole, which matches the "using 0"
            // in the warning; other field types are left unchanged.
            if (setting.type == SettingType::Float32) {
                bool whole = false;
                *static_cast<float*>(setting.field) = ParseOptionDecimal(value, &whole);
                WarnUnlessWhole(option, value, whole, "0", where);
            }
            break;
        case OptionKind::Text:
            if (setting.type == SettingType::Text || setting.type == SettingType::Colour)
                *static_cast<std::string*>(setting.field) = RemoveOuterQuotes(value);
            break;
    }
}
}  // namespace

const char* const kIncorrectParameters = "Incorrect number of parameters";
const char* const kInvalidProfile = "Invalid profile file";
std::vector<std::string> ConsoleWarnings;

// Accepts an optional sign, digits with an optional fraction, and an optional exponent. At least
// one digit must stand before or after the point, so ".5" and "5." pass but "." does not; empty
// text gives 0 with whole false.
float ParseOptionDecimal(const std::string& text, bool* whole) {
    const std::string trimmed = TrimBlanks(text);
    if (whole) *whole = true;
    // The words match case aside; Infinity is recognised only with a sign.
    for (const char* word : {"+Infinity", "-Infinity", "NaN"})
        if (EqualsIgnoringAsciiCase(trimmed, word)) return ParseFloatLikeAtof(trimmed);
    // The whole value must be the number: "1,5" or "2x" is no number at all, not 1 or 2.
    size_t i = 0;
    auto digits = [&] {
        const size_t start = i;
        while (i < trimmed.size() && trimmed[i] >= '0' && trimmed[i] <= '9') ++i;
        return i > start;
    };
    if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-')) ++i;
    bool mantissa = digits();
    if (i < trimmed.size() && trimmed[i] == '.') {
        ++i;
        mantissa = digits() || mantissa;
    }
    // Trace "-1.5e3": sign, 1, point, 5, e, 3 leave i at 6, the full length, so the text is whole.
    // "2e" and "2e+" have no exponent digits and give 0.
    if (mantissa && i < trimmed.size() && (trimmed[i] == 'e' || trimmed[i] == 'E')) {
        ++i;
        if (i < trimmed.size() && (trimmed[i] == '+' || trimmed[i] == '-')) ++i;
        if (!digits()) mantissa = false;
    }
    if (whole) *whole = mantissa && i == trimmed.size();
    return mantissa && i == trimmed.size() ? ParseFloatLikeAtof(trimmed) : 0.0f;
}

std::string ApplyOption(const OptionInfo& option, const std::string& value, const std::string& where) {
    switch (option.target) {
        case OptionTarget::InputFile:
            Job.InputFolder = RemoveOuterQuotes(value);
            Job.ConsoleMode = true;
            return std::string();
        case OptionTarget::OutputFolder: Job.OutputFolder = RemoveOuterQuotes(value); return std::string();
        case OptionTarget::OutputFormat: Job.OutputFormat = RemoveOuterQuotes(value); return std::string();
        case OptionTarget::Profile: return LoadProfile(RemoveOuterQuotes(value)) ? std::string() : kInvalidProfile;
        case OptionTarget::Debug: Job.RunModeText = "DEBUG"; return std::string();
        case OptionTarget::Quiet: ConsoleQuiet = true; return std::string();
        case OptionTarget::Pause: ConsolePause = true; return std::string();
        case OptionTarget::Setting: break;
    }
    // The switch setting is written before the value. A missing setting for either key is passed
    // over silently and "" is still returned.
    if (option.switchKey) {
        if (const SettingInfo* onOff = FindSetting(option.group, option.switchKey)) StoreNumber(*onOff, option.switchValue);
    }
    if (const SettingInfo* setting = FindSetting(option.group, option.key)) StoreValue(*setting, option, value, where);
    return std::string();
}
