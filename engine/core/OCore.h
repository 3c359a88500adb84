#pragma once

#include <cstdint>
#include <string>

// Regional settings of the running game: the currency rule, the thousands
// separator and the language; formats money with them and shows UTF-8
// message boxes.
class OCore {
public:
    // "_NUMBER_" marks where the amount goes ("$_NUMBER_", "_NUMBER_ EUR").
    // A rule without it is a fatal assertion.
    static void SetCurrencyRule(const char* rule);

    // The amount with thousands separators inside the currency rule. The text
    // lives until the next call.
    static const char* GetFormattedCurrency(int32_t value);

    // A warning box with OK over every other window; both texts UTF-8.
    static void ShowMessageBox(const char* caption, const char* text);

    static std::string ThousandsSeparator;
    // Its first two characters name the user folder's language folder.
    static std::string Language;

private:
    // The rule split at its placeholder. The amount is put between the two
    // pieces as plain text: the rule comes from a data file and is never
    // used as a printf format.
    static std::string CurrencyPrefix;
    static std::string CurrencySuffix;
    static bool CurrencyHasAmount;
};
