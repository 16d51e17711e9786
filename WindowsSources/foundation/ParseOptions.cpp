/*
 * Holds one replaceable query pointer that lookups go through; a null name answers 0 without
 * calling it.
 */
#include "foundation/ParseOptions.h"

namespace {
ParseOptionQuery g_query = nullptr;
}

ParseOptionQuery SetParseOptionQuery(ParseOptionQuery query)
{
    ParseOptionQuery previous = g_query;
    g_query = query;
    return previous;
}

int QueryParseOption(const char* name)
{
    return g_query && name ? g_query(name) : 0;
}
