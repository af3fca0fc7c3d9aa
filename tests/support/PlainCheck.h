#pragma once
// The checks of the test programs that link no test framework: each failed expectation is
// printed and counted, and the program's exit status says whether any failed.
#include <cstdio>
#include <sstream>
#include <string>

inline int failures = 0;
// What the checks are about now (a test's name, a table row), printed with every failure.
inline std::string checkContext;

inline void fail(const std::string &what)
{
    ++failures;
    if (checkContext.empty())
        std::fprintf(stderr, "FAIL: %s\n", what.c_str());
    else
        std::fprintf(stderr, "FAIL: %s: %s\n", checkContext.c_str(), what.c_str());
}

// A value as text, where it can be written to a stream.
template <class T> std::string shown(const T &v)
{
    if constexpr (requires(std::ostream &o) { o << v; }) {
        std::ostringstream out;
        out << v;
        return out.str();
    } else {
        return "?";
    }
}

template <class A, class B> void expectEqual(const A &got, const B &expected, const std::string &what)
{
    if (!(got == expected))
        fail(what + " (got " + shown(got) + ", expected " + shown(expected) + ")");
}

inline void expectTrue(bool ok, const std::string &what)
{
    if (!ok)
        fail(what);
}

// Runs one test function under its name.
template <class F> void runTest(const char *name, F &&test)
{
    checkContext = name;
    test();
    checkContext.clear();
}

inline int checksResult()
{
    if (failures)
        std::fprintf(stderr, "%d failures\n", failures);
    return failures ? 1 : 0;
}
