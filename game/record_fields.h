// A record's fields as a table of names and members, for code that walks every field of a
// record (writing it out, checking it), and the compile-time proof that a table misses none.
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

template <typename Record, typename Value>
struct Field {
    constexpr Field(const char* field_name, Value Record::*field_member)
        : name(field_name), member(field_member) {}
    const char* name;
    Value Record::*member;
};

// Calls visit(name, value) for every field of `record` in the table's order; `record` may be const.
template <typename Record, typename Table, typename Visit>
void ForEachField(Record& record, const Table& fields, Visit&& visit) {
    std::apply([&](const auto&... field) { (visit(field.name, record.*field.member), ...); }, fields);
}

namespace record_fields {

// Converts to anything: stands for one initialiser of a field, or of one element of an array
// field (brace elision), when probing how many a record takes.
struct AnyValue {
    template <typename T>
    constexpr operator T() const noexcept {
        return T{};
    }
};

template <typename Record, std::size_t... I>
constexpr bool TakesInitialisers(std::index_sequence<I...>) {
    return requires { Record{(void(I), AnyValue{})...}; };
}

// The scalars a record holds, each element of an array field counted.
template <typename Record, std::size_t kCount = 0>
constexpr std::size_t ScalarCount() {
    if constexpr (TakesInitialisers<Record>(std::make_index_sequence<kCount + 1>{}))
        return ScalarCount<Record, kCount + 1>();
    else
        return kCount;
}

template <typename Value>
constexpr std::size_t ScalarsIn() {
    return std::is_array_v<Value> ? std::extent_v<Value> : 1;
}

}  // namespace record_fields

// True when the table names as many scalars as the record holds. With no member listed twice
// (tests check the offsets rise), that is every field: a field added to the record and not to
// its table fails the build where the table's static_assert stands.
template <typename Record, typename... Values>
constexpr bool ListsEveryField(const std::tuple<Field<Record, Values>...>&) {
    return (record_fields::ScalarsIn<Values>() + ... + 0) == record_fields::ScalarCount<Record>();
}
