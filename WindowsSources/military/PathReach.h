// Knowing at once that a search cannot reach its goal.
//
// A search between provinces with no route would otherwise take every
// province it can reach from its start into the open set before it gives
// up. For the army and fleet policies, every step a search may take is also
// a step of a wider rule that reads only the map (terrain, neighbours, the
// sea zone a port would open on): an army steps onto land or onto its goal,
// a fleet from sea to sea or between a coast and its sea zone. The
// provinces that hang together under the wider rule are kept as groups.
//
// The groups are never trusted on their own: before a search is refused,
// the start's group is checked against the map as it is now (each member's
// neighbour list must be the one the groups were made from, and the
// entries that lead out of the group are read again with the terrain and
// ports of the provinces they name). When no step
// of the wider rule leads from any province of the group out of it, and no
// province of the group borders the goal, no search can leave the group,
// and the goal lies outside it. Otherwise the caller runs the full search
// (and the groups are rebuilt when the map has changed under them).
#pragma once

class CProvince;

class CGXPathReach {
public:
    enum Kind { kLand = 0, kNaval = 1 };

    // True only when no route can exist from `from` to `to` for a policy of
    // the kind; false means "search".
    static bool ProvesNoRoute(Kind kind, const CProvince& from, const CProvince& to);
};
