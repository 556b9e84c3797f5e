/*
 * Decides whether a host name is shown in its own letters or in its ASCII (Punycode) form. An
 * ASCII host passes straight through without touching ICU; any other goes to ICU's spoof checker,
 * and one that it flags is handed to ICU's UTS #46 conversion. Each call opens the ICU objects it
 * needs and closes them on return, so calls share no state.
 */
#include "core/support/text/HostDisplay.hpp"

#include <unicode/uidna.h>
#include <unicode/uspoof.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace dovede::HostDisplay {

namespace {

bool isASCII(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether the host's letters could pass for another host's: more than one script where no
// language mixes them (Latin with Cyrillic, say), or digits of more than one kind, or
// invisible characters.
bool mayPassForAnother(std::string_view host) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<USpoofChecker, decltype(&uspoof_close)> checker(uspoof_open(&status), &uspoof_close);
    // A checker that cannot be set up or run counts as a finding, so a failure of ICU leads to an
    // attempt at the ASCII form and not straight to unchecked letters.
    if (U_FAILURE(status)) return true;
    uspoof_setRestrictionLevel(checker.get(), USPOOF_HIGHLY_RESTRICTIVE);
    uspoof_setChecks(checker.get(), USPOOF_RESTRICTION_LEVEL | USPOOF_MIXED_NUMBERS | USPOOF_INVISIBLE, &status);
    if (U_FAILURE(status)) return true;
    const std::int32_t found =
        uspoof_checkUTF8(checker.get(), host.data(), static_cast<std::int32_t>(host.size()), nullptr, &status);
    return U_FAILURE(status) || found != 0;
}

std::optional<std::string> asciiForm(std::string_view host) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UIDNA, decltype(&uidna_close)> idna(
        uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_CHECK_BIDI, &status), &uidna_close);
    if (U_FAILURE(status)) return std::nullopt;
    std::string out(host.size() * 4 + 64, '\0');
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const std::int32_t length = uidna_nameToASCII_UTF8(idna.get(), host.data(), static_cast<std::int32_t>(host.size()),
                                                       out.data(), static_cast<std::int32_t>(out.size()), &info, &status);
    // Faults in the name itself are reported in `info.errors` while `status` can stay a success,
    // so both are read. A buffer too small fails through `status`, before `length` is used.
    if (U_FAILURE(status) || info.errors != 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

}  // namespace

std::string shown(std::string_view host) {
    if (isASCII(host) || !mayPassForAnother(host)) return std::string(host);
    return asciiForm(host).value_or(std::string(host));
}

}  // namespace dovede::HostDisplay
