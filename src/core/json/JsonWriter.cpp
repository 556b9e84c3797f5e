#include "core/json/JsonWriter.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/support/identity/Sha256.hpp"
#include "core/support/text/Utf8Sequence.hpp"

namespace dovede::json {
namespace {

// Whether the byte is written as itself inside a string.
bool isPlain(unsigned char c, bool escapeSlashes) {
    return c >= 0x20 && c != '"' && c != '\\' && !(escapeSlashes && c == '/');
}

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// Bytes that are not UTF-8 are written as U+FFFD, one per byte, as the text helpers decode
// them. The writer is the last step before the disk, and a file holding one such byte is
// refused whole by every reader (ours and the parser's), which would hide the whole
// account; replacing keeps the file readable and loses only what was never text. Failing
// instead would leave the change unsaved with no way for the user to repair it, and the
// boundaries (command validation, project names) already refuse such text with a
// sentence, so only text that slipped past them is ever replaced.
void writeString(std::string& out, const std::string& text, bool escapeSlashes) {
    out.push_back('"');
    const char* const data = text.data();
    const auto* const bytes = reinterpret_cast<const unsigned char*>(data);
    const std::size_t size = text.size();
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c >= 0x80) {
            if (const std::size_t length = utf8::wellFormedLength(bytes, i, size); length > 0) {
                i += length - 1;
                continue;
            }
            out.append(data + plainFrom, i - plainFrom);
            out += replacementCharacter;
            plainFrom = i + 1;
            continue;
        }
        if (isPlain(c, escapeSlashes)) continue;
        out.append(data + plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '/': out += "\\/"; break;
            default: {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            }
        }
    }
    out.append(data + plainFrom, size - plainFrom);
    out.push_back('"');
}

void writeNumber(std::string& out, const nlohmann::json& value) {
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Integral doubles are written without a fraction, as the platform's writer does.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e15) {
            out += std::to_string(static_cast<long long>(d));
            return;
        }
    }
    out += value.dump();
}

void indent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }

void writeValue(std::string& out, const nlohmann::json& value, const WriteOptions& options, int depth) {
    switch (value.type()) {
        case nlohmann::json::value_t::object: {
            if (value.empty()) {
                out += "{}";
                return;
            }
            out.push_back('{');
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {  // std::map: ascending keys
                if (!first) out.push_back(',');
                first = false;
                if (options.pretty) {
                    out.push_back('\n');
                    indent(out, depth + 1);
                }
                writeString(out, it.key(), options.escapeSlashes);
                out += options.pretty ? " : " : ":";
                writeValue(out, it.value(), options, depth + 1);
            }
            if (options.pretty) {
                out.push_back('\n');
                indent(out, depth);
            }
            out.push_back('}');
            return;
        }
        case nlohmann::json::value_t::array: {
            if (value.empty()) {
                out += "[]";
                return;
            }
            out.push_back('[');
            bool first = true;
            for (const auto& element : value) {
                if (!first) out.push_back(',');
                first = false;
                if (options.pretty) {
                    out.push_back('\n');
                    indent(out, depth + 1);
                }
                writeValue(out, element, options, depth + 1);
            }
            if (options.pretty) {
                out.push_back('\n');
                indent(out, depth);
            }
            out.push_back(']');
            return;
        }
        case nlohmann::json::value_t::string:
            writeString(out, value.get_ref<const std::string&>(), options.escapeSlashes);
            return;
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            writeNumber(out, value);
            return;
        case nlohmann::json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            return;
        default:
            out += "null";
    }
}

}  // namespace

std::string serialize(const nlohmann::json& value, WriteOptions options) {
    std::string out;
    writeValue(out, value, options, options.depth);
    return out;
}

void serializeAppending(std::string& out, const nlohmann::json& value, WriteOptions options) {
    writeValue(out, value, options, options.depth);
}

std::string canonical(const nlohmann::json& value) { return serialize(value, WriteOptions{}); }

std::string canonicalSHA256(const nlohmann::json& value) { return sha256::hexDigest(canonical(value)); }

}  // namespace dovede::json
