#pragma once

// Declares the std::hash template, so that a header can specialise it for its own type
// without <functional>, which brings std::function, the searchers and their containers
// into every file that includes a model. <coroutine> is the lightest standard header that
// declares std::hash.
#include <coroutine>
