#pragma once

#include <string>
#include <string_view>

// A host name shown to someone deciding whether to trust it ("Returns to: …").
namespace dovede::HostDisplay {

// The host as it is safe to show: unchanged when it is ASCII or its letters keep to one
// script (or to a combination a language really uses, such as Japanese), and otherwise in
// its ASCII form ("xn--…"), as browsers show it: "bаnk.example.com" with a Cyrillic "а"
// would otherwise read as "bank.example.com". A host that is not a valid domain name is
// returned unchanged; it cannot pass for a real one.
std::string shown(std::string_view host);

}  // namespace dovede::HostDisplay
