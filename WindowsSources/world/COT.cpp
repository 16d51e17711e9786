/*
 * Models a trading centre in a province, with one merchant slot per country, and the merchants
 * still travelling to it. Ownership runs downwards: the centre deletes its merchants, and each
 * merchant deletes its en-route entries. Loading follows the same nesting, links the centre to its
 * province and, on the host, schedules the pending arrivals again. A finished centre is handed to
 * the calculation process, which owns it from then on. CGXCoS separately turns a percentage into
 * one of four graded outcomes.
 */
#include "world/COT.h"

#include <memory>

#include "foundation/Parser.h"
#include "foundation/Random.h"
#include "foundation/Text.h"
#include "foundation/countrydb.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/WorldStandIns.h"

namespace {

int ReadLocation(CGXParser& parser, const char* what)
{
    // The id is checked here because callers go on to use it to look up a province.
    const int id = ScriptTextToInt(parser.GetRhs().text);
    if (!CProvince::IsMapProvince(id))
        parser.ParseError(what);
    return id;
}

}  // namespace

// ---------------------------------------------------------------- en route

CLScript* CGXCOTEnRoute::GetScript()
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_COUNTRY, new CLIdentifier(CCountryDB::IDToTag(country))));
    list->Append(new CLSymbol(TOK_DATE, arrival.GetScript()));
    list->Append(new CLSymbol(TOK_LOCATION, new CLInteger(destination)));
    list->Append(new CLSymbol(TOK_SUCCESS, new CLBool(success != 0)));
    return list;
}

int CGXCOTEnRoute::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& value = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_COUNTRY:
            country = CCountryDB::TagToID(value.text);
            break;
        case TOK_DATE:
            if (value.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            if (arrival.ParseFields(parser) == -1)
                return -1;
            break;
        case TOK_LOCATION:
            // A value that is not a number is passed over and leaves the destination as it was.
            if (value.type == TOK_NUMBER)
                destination = ReadLocation(parser, "COT : illegal location");
            break;
        case TOK_SUCCESS:
            success = value.type == TOK_YES ? 1 : 0;
            break;
        default:
            parser.ParseError("Unexpected Field");
        }
    }
    return r;
}

// ---------------------------------------------------------------- merchant

CGXCOTMerchant::~CGXCOTMerchant()
{
    for (CGXCOTEnRoute* e : enRoute)
        delete e;
    enRoute.RemoveAll();
}

void CGXCOTMerchant::SetCountryID(CGXCountryID id)
{
    country = id;
    // Entries already en route follow the merchant's country. While loading, an entry read after
    // the tag keeps the country from its own record instead.
    for (CGXCOTEnRoute* e : enRoute)
        e->country = id;
}

void CGXCOTMerchant::DelEnRoute()
{
    if (enRoute.IsEmpty())
        return;
    // Takes the entry at the front, which is the earliest appended. It is unlinked before it is
    // deleted, so the list never holds a dangling pointer.
    CGXCOTEnRoute* first = *enRoute.Begin();
    enRoute.Remove(enRoute.Find(first));
    delete first;
}

CLScript* CGXCOTMerchant::GetScript()
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_TAG, new CLIdentifier(CCountryDB::IDToTag(country))));
    list->Append(new CLSymbol(TOK_LEVEL, new CLFloat(level)));
    list->Append(new CLSymbol(TOK_VALUE, new CLFloat(value)));
    for (CGXCOTEnRoute* e : enRoute)
        list->Append(new CLSymbol(TOK_EXTRA, e->GetScript()));
    return list;
}

int CGXCOTMerchant::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& value = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_TAG:
            SetCountryID(CCountryDB::TagToID(value.text));
            break;
        case TOK_LEVEL:
            if (value.type == TOK_NUMBER)
                SetLevel(qln_atof(value.text));
            break;
        case TOK_VALUE:
            if (value.type == TOK_NUMBER)
                this->value = qln_atof(value.text);
            break;
        case TOK_EXTRA: {
            if (value.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            auto* e = new CGXCOTEnRoute;
            enRoute.Append(e);  // owned from here, also when its record fails
            if (e->ParseFields(parser) == -1)
                return -1;
            // Arrivals read from a file are rescheduled by the host only, so
            // the merchant arrives once.
            if (CGXGame::IsHost()) {
                // The event copies country, destination, success and date from the entry, so it
                // can be built only once the entry's record has been read in full.
                auto* arrive = new CGXMerchantEvent(
                    _CGXEVT_REQ_MERCHANT_SUCCESS_, CGXID(kIdTypeCountry, static_cast<uint32_t>(e->country)));
                CGXMerchantEventData* d = arrive->GetData();
                d->province = e->destination;
                d->success = e->success ? 1 : 0;
                d->count = 1;
                d->country = e->country;
                ScheduleLocalEvent(arrive, e->arrival);
            }
            break;
        }
        default:
            parser.ParseError("Unexpected Field");
        }
    }
    return r;
}

// ---------------------------------------------------------------- centre

CGXCOT::CGXCOT() { sprite->SetAll(0, 6, 28, 10, 1); }

CGXCOT::~CGXCOT()
{
    // The link is cleared only if it still points here; a different centre since set on the same
    // province keeps its own.
    if (CProvince* p = GetProvincePtr(); p && p->cot == this)
        p->cot = nullptr;
    for (CGXCOTMerchant*& m : merchants) {
        delete m;
        m = nullptr;
    }
}

void CGXCOT::ChangeStagnation(float d)
{
    // The sum is held between 0 and kMaxStagnation: 0.5 changed by -2 gives 0, not -1.5.
    stagnation += d;
    if (stagnation < 0.0f)
        stagnation = 0.0f;
    if (stagnation > kMaxStagnation)
        stagnation = kMaxStagnation;
}

bool CGXCOT::HasAMonopoly() const
{
    // The level must exceed 5, so exactly 5.0 is no monopoly. Countries without a merchant have a
    // null slot.
    for (const CGXCOTMerchant* m : merchants)
        if (m && m->level > 5.0f)
            return true;
    return false;
}

void CGXCOT::CalculateTotalLevel()
{
    totalLevel = 0;
    for (const CGXCOTMerchant* m : merchants)
        if (m)
            totalLevel += static_cast<int32_t>(m->level);
}

void CGXCOT::ClearMerchantsValues()
{
    for (CGXCOTMerchant* m : merchants)
        if (m)
            m->value = 0.0f;
}

float CGXCOT::GetDistanceTo(int province) const { return CGXCountry::GetDistance(location, province); }

void CGXCOT::DeleteLevels()
{
    for (CGXCOTMerchant*& m : merchants) {
        delete m;
        // Clearing the slot lets the destructor and the loops over merchants run safely later.
        // totalLevel stays as it was until CalculateTotalLevel runs again.
        m = nullptr;
    }
}

// Stagnation is stored under the failure token, matching ParseFields. totalLevel is not written;
// CalculateTotalLevel derives it from the merchants.
CLScript* CGXCOT::GetScript() const
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_LOCATION, new CLInteger(location)));
    list->Append(new CLSymbol(TOK_FAILURE, new CLFloat(stagnation)));
    for (CGXCOTMerchant* m : merchants)
        if (m)
            list->Append(new CLSymbol(TOK_MERCHANT, m->GetScript()));
    return list;
}

int CGXCOT::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& value = parser.GetRhs();
        switch (parser.GetLhs().type) {
        case TOK_LOCATION:
            if (value.type == TOK_NUMBER) {
                SetLocation(ReadLocation(parser, "COT : illegal location"));
                // The province points at the centre as soon as the location is read. If a later
                // field fails, the destructor takes the link back.
                CProvince::GetProvince(location)->cot = this;
            }
            break;
        case TOK_FAILURE:
            stagnation = qln_atof(value.text);
            break;
        case TOK_MERCHANT: {
            if (value.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            std::unique_ptr<CGXCOTMerchant> m(new CGXCOTMerchant);
            if (m->ParseFields(parser) == -1)
                return -1;
            // The country becomes an index into merchants, so it must lie between 1 and kCountries
            // - 1. Slot 0 is refused, which also catches a record without a tag if country starts
            // at 0.
            if (m->country <= 0 || m->country >= kCountries)
                parser.ParseError("COT Merchant needs to have a countrytag");
            const CGXCountryID country = m->country;
            // A second record for the same country replaces the first; deleting an empty slot does
            // nothing.
            delete merchants[country];
            merchants[country] = m.release();
            break;
        }
        default:
            parser.ParseError("COT : Unexpected field");
        }
    }
    return r;
}

int CGXCoS::Get(int chance) { return Get(chance, GameRandom()); }

// Grades one roll from 3, the best, down to 0, with inclusive limits. For chance 30, q is 3: rolls
// 0 to 3 give 3, 4 to 30 give 2, 31 to 93 give 1 and 94 to 99 give 0. Even chance 0 gives 3 on a
// roll of 0.
int CGXCoS::Get(int chance, CRandomGenerator& rand)
{
    const int r = rand.Next() % 100;
    const int q = chance / 10;
    if (r <= q)
        return 3;
    if (r <= chance)
        return 2;
    if (r <= q + 90)
        return 1;
    return 0;
}

int ReadCOTRecord(CGXParser& parser)
{
    // The process owns the centre as soon as it exists; a centre that fails
    // its record is freed by the fatal error's unwinding here.
    std::unique_ptr<CGXCOT> cot(new CGXCOT);
    int r = cot->ParseFields(parser);
    if (r == -1)
        return -1;
    // Without a calculation process the centre is freed on return, which also clears its
    // province's link, and the record still counts as read.
    if (CGXGame::_pCOTCalcProcess)
        CGXGame::_pCOTCalcProcess->AddCOT(cot.release());
    return 0;
}
