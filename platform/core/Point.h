/*
 * A pair of integer coordinates, zero by default, compared member by member.
 */
#pragma once

namespace core {

struct TPoint {
    int X = 0, Y = 0;
    bool operator==(const TPoint &) const = default;
};

} // namespace core
