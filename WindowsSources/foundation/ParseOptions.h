// The scenario parse options as the lexer sees them.
//
// A conditional line of a script ("<0xA4>IF name") asks the player settings
// whether the scenario's parse option `name` is on (CSettings::IsParseOption).
// The lexer sits below the settings in the build, so the settings install
// their query here when they are created; until one is installed every
// option counts as off, which is also what the settings answer for a name
// that no option has. Tests install their own query.
#pragma once

using ParseOptionQuery = int (*)(const char* name);

// Installs the query (null removes it). Answers the previous query.
ParseOptionQuery SetParseOptionQuery(ParseOptionQuery query);

// The status of the parse option `name` (non-zero: on), 0 when no query is
// installed.
int QueryParseOption(const char* name);
