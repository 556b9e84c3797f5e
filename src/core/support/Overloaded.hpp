#pragma once

namespace dovede {

// A visitor made of lambdas, one per alternative:
//   std::visit(Overloaded{[](const A&) { … }, [](const B&) { … }}, value);
template <typename... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};

}  // namespace dovede
