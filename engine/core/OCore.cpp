#include "engine/core/OCore.h"

#include <cstring>

#include "engine/core/StringTools.h"
#include "engine/main/Logger/ILogger.h"
#include "platform/resource/KMiscTools.h"

// The regional settings' defaults are defined with the other core globals
// (CoreGlobals.cpp), which fixes their start-up order.

namespace {
const char kNumberMark[] = "_NUMBER_";
std::string gFormattedCurrency;
}  // namespace

void OCore::SetCurrencyRule(const char* rule) {
    std::string text = rule ? rule : "";
    size_t at = text.find(kNumberMark);
    if (at == std::string::npos) {
        O_ASSERT_NAMED(false, "Invalid Currency Rule! _NUMBER_ string is missing from Currency Rule!",
                       __FILE__, __LINE__, "OCore::SetCurrencyRule");
        // Without a log the rule is shown as it is, with no amount.
        CurrencyPrefix = text;
        CurrencySuffix.clear();
        CurrencyHasAmount = false;
        return;
    }
    CurrencyPrefix = text.substr(0, at);
    CurrencySuffix = text.substr(at + sizeof kNumberMark - 1);
    CurrencyHasAmount = true;
}

const char* OCore::GetFormattedCurrency(int32_t value) {
    // Negative amounts keep their sign in front of the grouped digits.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    std::string amount;
    while (magnitude >= 1000) {
        amount = String_Format("%s%03u", ThousandsSeparator.c_str(), magnitude % 1000) + amount;
        magnitude /= 1000;
    }
    amount = String_Format("%s%u", value < 0 ? "-" : "", magnitude) + amount;

    gFormattedCurrency = CurrencyPrefix;
    if (CurrencyHasAmount) gFormattedCurrency += amount;
    gFormattedCurrency += CurrencySuffix;
    return gFormattedCurrency.c_str();
}

void OCore::ShowMessageBox(const char* caption, const char* text) {
    KMiscTools::messageBox(WideString_FromUtf8(caption), WideString_FromUtf8(text));
}
