// seam: dispatch. The windows' refresh, as the dispatch's small operations
// will define it; delete this file when the dispatch defines it itself.
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"

void CGXCountry::RefreshWindows()
{
    PostLocalEvent(new CGXGenericEvent(78, ALLID));
}
