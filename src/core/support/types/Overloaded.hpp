#pragma once

namespace dovede {

// A visitor made of lambdas, one per alternative:
//   std::visit(Overloaded{[](const A&) { … }, [](const B&) { … }}, value);
template <typename... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};

// Spelled out for compilers that do not deduce an aggregate's arguments yet (clang before
// 17, which builds the fuzzers).
template <typename... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

}  // namespace dovede
