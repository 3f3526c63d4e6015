// A tiny streaming JSON writer for the record dumps: appends to what it is given (a string, or
// a hash that takes the bytes as they come), inserts the commas itself, and prints numbers so
// that they read back to the same value.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

// `Out` takes `out += char` and `out += const char*`.
template <typename Out>
class BasicJsonWriter {
public:
    explicit BasicJsonWriter(Out& out) : out_(out) {}

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }

    // The member name; the next value (or object/array) belongs to it.
    void Key(const char* name) {
        Separate();
        Quoted(name);
        out_ += ':';
        after_key_ = true;
    }

    void Int(std::int64_t value) {
        Separate();
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
        out_ += buf;
    }
    // Nine significant digits bring any float back exactly.
    void Float(float value) { Number(static_cast<double>(value), "%.9g"); }
    // Seventeen for a double.
    void Double(double value) { Number(value, "%.17g"); }
    void Bool(bool value) {
        Separate();
        out_ += value ? "true" : "false";
    }
    void Null() {
        Separate();
        out_ += "null";
    }
    void String(const char* text) {
        Separate();
        Quoted(text);
    }

    // Shorthands for "name": value.
    void IntMember(const char* name, std::int64_t value) { Key(name); Int(value); }
    void FloatMember(const char* name, float value) { Key(name); Float(value); }
    void DoubleMember(const char* name, double value) { Key(name); Double(value); }
    void BoolMember(const char* name, bool value) { Key(name); Bool(value); }
    void StringMember(const char* name, const char* text) { Key(name); String(text); }

    // Nesting deeper than this is not needed by any dump; deeper levels just lose their commas.
    static constexpr int kMaxDepth = 32;

private:
    void Quoted(const char* text) {
        out_ += '"';
        for (const char* p = text ? text : ""; *p; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += static_cast<char>(c);
            } else if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out_ += buf;
            } else {
                out_ += static_cast<char>(c);
            }
        }
        out_ += '"';
    }
    void Number(double value, const char* format) {
        // JSON has no NaN or infinity: they are written as strings so a dump stays readable.
        if (std::isnan(value)) { String("NaN"); return; }
        if (std::isinf(value)) { String(value > 0 ? "Infinity" : "-Infinity"); return; }
        Separate();
        char buf[40];
        std::snprintf(buf, sizeof buf, format, value);
        out_ += buf;
    }
    // The comma before every item of an object or array but its first.
    void Separate() {
        if (after_key_) {
            after_key_ = false;
            return;
        }
        if (depth_ > 0 && depth_ <= kMaxDepth) {
            if (has_items_[depth_ - 1]) out_ += ',';
            has_items_[depth_ - 1] = true;
        }
    }
    void Open(char c) {
        Separate();
        out_ += c;
        ++depth_;
        if (depth_ <= kMaxDepth) has_items_[depth_ - 1] = false;
    }
    void Close(char c) {
        out_ += c;
        if (depth_ > 0) --depth_;
        after_key_ = false;
    }

    Out& out_;
    int depth_ = 0;
    bool after_key_ = false;
    bool has_items_[kMaxDepth] = {};
};

using JsonWriter = BasicJsonWriter<std::string>;
