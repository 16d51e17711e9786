/*
 * Rejects every construction record with a parse error and scripts a construction as a new
 * CLSList.
 */
#include "world/WorldSeams.h"

#include "foundation/Parser.h"
#include "foundation/Script.h"

int CGXConstruction::ParseFields(CGXParser& parser)
{
    parser.ParseError("Province : constructions cannot be read yet");
}

CLScript* CGXConstruction::GetScript() const { return new CLSList; }
