// seam: dispatch -- the windows' refresh, as the country's dispatch posts it
// (a local event to everybody). Dropped when the dispatch defines it.
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"

void CGXCountry::RefreshWindows() { PostLocalEvent(new CGXGenericEvent(_CGXEVT_REFRESHWINDOWS_, ALLID)); }
