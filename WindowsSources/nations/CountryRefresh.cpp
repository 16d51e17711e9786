// Asking every window of this machine to show the country's new state.
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"

// seam: dispatch (the country's refresh is posted here until the dispatch
// file defines it)
void CGXCountry::RefreshWindows() { PostLocalEvent(new CGXGenericEvent(_CGXEVT_REFRESHWINDOWS_, ALLID)); }
