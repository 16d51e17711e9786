#include "world/WorldSeams.h"

#include "foundation/Parser.h"
#include "foundation/Script.h"
#include "world/NameIndex.h"

namespace {

const char* const kCultureTags[CGXCulture::kCount] = {
    "none", "italian", "german", "arabic", "iberian", "gaelic", "basque", "french", "russian", "anglosaxon",
    "berber", "scandinavian", "ugric", "slavonic", "greek", "zapotek", "mayan", "aztek", "romanian", "magyar",
    "albanian", "japanese", "iroquis", "indian", "sikh", "andean", "czech", "dutch", "georgian", "slovak",
    "maltese", "canary", "hawaiian", "madagasque", "tuareg", "senegambian", "dyola", "malay", "filippine",
    "javan", "melanese", "aborigin", "polynese", "nubian", "somali", "bantu", "huron", "cherokee", "creek",
    "navajo", "dakota", "shawnee", "delaware", "armenian", "baluchi", "turkish", "persian", "kurdish",
    "mongol", "afghani", "uzbehk", "khazak", "lithuanian", "polish", "swahili", "thai", "vietnamese",
    "burmanese", "khmer", "indonesian", "korean", "tibetan", "chihan", "manchu", "swiss", "cantonese",
    "ethiopian", "laotian", "cambodian", "kongolese", "shona", "mali", "yorumba", "aka", "ashanti",
    "ruthenian", "aleutian", "mesoamerican", "mississippian", "abenaki", "naskapi", "inuit", "cree",
    "caribbean", "guajiro", "patagonian", "amazonian", "teremembe", "tupinamba", "mataco", "baltic",
    "ukrainian", "syrian", "altai", "hindi", "dravidian", "gujarati", "bengali", "marathi",
};

}  // namespace

GXCultureType CGXCulture::Which(const char* tag)
{
    static const CNameIndex index(kCultureTags, kCount);
    return index.Find(tag);
}

const char* CGXCulture::GetTag(GXCultureType culture)
{
    return (culture >= 0 && culture < kCount) ? kCultureTags[culture] : kCultureTags[0];
}

int CGXConstruction::ParseFields(CGXParser& parser)
{
    parser.ParseError("Province : constructions cannot be read yet");
}

CLScript* CGXConstruction::GetScript() const { return new CLSList; }
