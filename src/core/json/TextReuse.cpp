#include "core/json/TextReuse.hpp"

#include <functional>

namespace dovede::json {
namespace {

thread_local ScopedTextReuse* tlsTextReuse = nullptr;

}  // namespace

ScopedTextReuse::ScopedTextReuse() : recent_(slotCount), previous_(tlsTextReuse) { tlsTextReuse = this; }

ScopedTextReuse::~ScopedTextReuse() { tlsTextReuse = previous_; }

ScopedTextReuse* ScopedTextReuse::current() { return tlsTextReuse; }

SharedText ScopedTextReuse::text(std::string_view characters) {
    if (characters.empty()) return SharedText();
    SharedText& slot = recent_[std::hash<std::string_view>{}(characters) & (slotCount - 1)];
    if (slot.view() != characters) slot = SharedText(characters);
    return slot;
}

}  // namespace dovede::json
