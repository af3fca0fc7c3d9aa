/*
 * Holds the program's one set of test hooks, built on first use.
 */
#include "platform/Seams.h"

TSeams &Seams()
{
    static TSeams seams;
    return seams;
}
