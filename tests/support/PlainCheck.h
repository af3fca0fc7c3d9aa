#pragma once
// The checks of the test programs that link no test framework: each failed expectation is
// printed and counted, and the program's exit status says whether any failed.
#include <cstdio>
#include <string>

inline int failures = 0;

template <class A, class B> void expectEqual(const A &got, const B &expected, const std::string &what)
{
    if (!(got == expected)) {
        ++failures;
        std::fprintf(stderr, "FAIL: %s\n", what.c_str());
    }
}

inline int checksResult()
{
    if (failures)
        std::fprintf(stderr, "%d failures\n", failures);
    return failures ? 1 : 0;
}
