#pragma once
// Readable names for parameterised cases, so ctest lists "3_HTTPS_EXAMPLE_COM"
// instead of the case's bytes. The index keeps names unique and stable.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace lumora::testing {

inline std::string caseName(std::size_t index, std::string_view text) {
    std::string name = std::to_string(index);
    bool gap = true;  // squeeze runs of other characters into one "_"
    for (char c : text) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (keep) {
            if (gap) name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
        if (name.size() >= 48) break;
    }
    if (name.find('_') == std::string::npos) name += text.empty() ? "_empty" : "_symbols";
    return name;
}

// A name generator for INSTANTIATE_TEST_SUITE_P that names each case by the
// text `describe(param)` gives.
template <typename Describe>
auto namedBy(Describe describe) {
    return [describe](const auto& info) { return caseName(info.index, describe(info.param)); };
}

}  // namespace lumora::testing
