/*
 * Runs a city from its population: the figure sets the size levels, and these in turn set
 * production and the look of the map sprite. SetInProvince ties the city to its province, and most
 * later steps reach the owner through that link, so the location has to be known first. Siege
 * state comes from a combat looked up by id and is turned into a bar and a fire picture by
 * SetDrawData. ParseFields and GetScript read and write the city, and while reading, the host
 * schedules again the building work still under way.
 */
#include "world/City.h"

#include <cmath>

#include "foundation/Parser.h"
#include "foundation/Text.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Timer.h"
#include "world/GameMap.h"
#include "nations/Country.h"
#include "world/Province.h"
#include "world/MinorCountries.h"
#include "military/Combat.h"

namespace {

// Update compares event types with the class's own constant, so the build must fail if the event
// number ever differs.
static_assert(CGXCity::kTickAnimations == _CGXEVT_TICK_ANIMATIONS_);

// Position decides the number of a facility: the kind is the index plus one, and 0 means none.
constexpr int kFacilityWords[kFacilityKinds] = {TOK_LUXURY, TOK_WEAPONS, TOK_NAVALEQUIPMENT, TOK_REFINERY,
                                                 TOK_GOODS};
// Positions here are the indexes of the improvements array, counted from 0.
constexpr int kImprovementWords[kCityImprovements] = {TOK_SHIPYARD, TOK_BARRACK, TOK_BAILIFF, TOK_CITYRIGHTS,
                                                       TOK_COURTHOUSE};

// TOK_REFINERY at index 3 gives kind 4; a word that is not in the table gives 0.
int FacilityOfWord(int token)
{
    for (int i = 0; i < kFacilityKinds; ++i)
        if (kFacilityWords[i] == token)
            return i + 1;
    return 0;
}

// Index 0 is a real improvement, so an unknown word gives -1 here, not 0 as for facilities.
int ImprovementOfWord(int token)
{
    for (int i = 0; i < kCityImprovements; ++i)
        if (kImprovementWords[i] == token)
            return i;
    return -1;
}

float ReadFloat(const CToken& t) { return static_cast<float>(qln_atof(t.text)); }

// The caller owns the new sprite; the city deletes its pictures in the destructor.
CUnitSprite* Picture(int type, int action)
{
    auto* s = new CUnitSprite;
    s->SetAll(0, type, action, 10, 1);
    return s;
}

}  // namespace

CGXCity::CGXCity()
    : firePicture(Picture(9, 28)),
      manufactoryPicture(Picture(14, 28)),
      stabilityPicture(Picture(2, 28)),
      barrackPicture(Picture(17, 28)),
      siegeTowerPicture(Picture(0, 26)),
      siegeBar(new CGXStatusBar)
{
    ResetSiege();
    F = 0;
    sprite->SetAll(12, 3, 28, 10, 1);
    // The ticks before the city was made are none of its fire's.
    fireTicksTaken = CProvince::_animationTicks;
}

// Builds an ordinary city first, then marks and counts it. The destructor uses the mark to take
// the same city off the count again.
CGXCity::CGXCity(OtherKind) : CGXCity()
{
    m_otherKind = true;
    ++s_otherKinds;
}

CGXCity::~CGXCity()
{
    if (m_otherKind)
        --s_otherKinds;
    // The province is cleared only if it still points at this city, so deleting a replaced city
    // does not detach its successor.
    if (CProvince* p = GetProvincePtr(); p && p->city == this)
        p->SetCity(nullptr);
    delete port;
    delete firePicture;
    delete siegeBar;
    delete barrackPicture;
    delete manufactoryPicture;
    delete stabilityPicture;
    delete siegeTowerPicture;
}

// The three tests divide the scale without gap or overlap: 999 is a colony, 1000 a colonial city
// and 5000 a city.
bool CGXCity::isColony() const { return population < 1000.0f; }
bool CGXCity::isColonialCity() const { return population >= 1000.0f && population < 5000.0f; }
bool CGXCity::isCity() const { return population >= 5000.0f; }

// The levels are worked out from the figure as given, before it is held to the maximum.
void CGXCity::SetPopulation(float p)
{
    population = p;
    UpdateLevel();
    if (population > kMaxPopulation)
        population = kMaxPopulation;
}

// Works out all three size levels whatever band the city is in, and callers pick the one that
// fits. Has to run after each change of population, or production and the province's colony mark
// go stale.
void CGXCity::UpdateLevel()
{
    const float p = population;
    // The value kept when the population lies above every table entry; otherwise the first entry
    // that is not below it decides.
    cityLevel = 6;
    for (int i = 0; i < 6; ++i)
        if (p <= kCityTable[i]) {
            cityLevel = i;
            break;
        }
    // Colony steps count from 1 and an exact table value belongs to the next step, unlike the two
    // other scales.
    colonyLevel = 10;
    for (int i = 0; i < 11; ++i)
        if (p < kColonyTable[i]) {
            colonyLevel = i + 1;
            break;
        }
    colonialLevel = 3;
    for (int i = 0; i < 4; ++i)
        if (p <= kColonialTable[i]) {
            colonialLevel = i;
            break;
        }
    // City level 3 gives 1.5 and colony step 4 gives 0.4. Colonial cities take the second branch
    // as well.
    if (isCity())
        productionLevel = static_cast<float>(cityLevel) / 6.0f + 1.0f;
    else
        productionLevel = static_cast<float>(colonyLevel) / 10.0f;
    if (CProvince* prov = GetProvincePtr(); prov && prov->city == this)
        prov->isColony = isColony() ? 1 : 0;
}

// Puts the three bands on one rising scale. Colony step 7 gives 42 / 10 = 4 in whole numbers,
// colonial level 2 gives 8 and city level 3 gives 12.
int CGXCity::GetPIWLevel() const
{
    if (isCity())
        return cityLevel + 9;
    if (isColonialCity())
        return colonialLevel + 6;
    return colonyLevel * 6 / 10;
}

// Copies the capital mark to the province and the owner. The province is marked only if this is
// its current city.
void CGXCity::SetCapital()
{
    capital = 1;
    CProvince* p = GetProvincePtr();
    if (p && p->city == this)
        p->isCapital = 1;
    if (p && p->owner)
        p->owner->m_nCapital = location;
}

// The kind under construction is not cleared, so both fields name the same facility afterwards.
void CGXCity::FinishBuildFacility()
{
    facility = facilityUnderConstruction;
    SetManufacturySprite();
    if (CProvince* p = GetProvincePtr(); p && p->owner)
        p->owner->RefreshKnowledge();
}

void CGXCity::SetManufacturySprite()
{
    // Indexed by facility kind, so entry 0 is only a filler. The actions do not follow the order
    // of the kinds: kind 3 has action 23 and kind 4 has 22.
    static const int kActions[6] = {0, 20, 21, 23, 22, 19};
    if (facility >= 1 && facility <= 5)
        manufactoryPicture->SetAction(kActions[facility]);
}

// An id that does not lead to a combat leaves the pointer null, which UnderSiege reads as no
// siege.
void CGXCity::CombatStarted(const DynamicID& combat)
{
    siegeCombat = dynamic_cast<CGXCombat*>(CGXDynamicObject::GetObjectFromID(combat));
}

bool CGXCity::UnderSiege() const { return siegeCombat && siegeCombat->BesiegersHaveLeader(); }

void CGXCity::ResetSiege()
{
    breaches = G = La = P = Ld = 0;
    D = 0.0f;
    CProvince* p = GetProvincePtr();
    T = p && p->terrain > 0 ? 2 : 0;
}

// Places the city and its pictures, registers it with the province and makes the port if one is
// due. The location is stored first because the province lookup depends on it.
void CGXCity::SetInProvince(int province)
{
    SetLocation(province);
    CProvince* p = GetProvincePtr();
    const CPoint centre = CGameMap::GetCenterPoint(province);
    sprite->MoveTo(centre.x, centre.y);
    if (!p)
        return;
    FirePicture().MoveTo(p->cityX, p->cityY);
    siegeTowerPicture->MoveTo(p->unitX + 16, p->unitY - 16);
    siegeBar->MoveTo(p->cityX + 4, p->cityY + 8);
    stabilityPicture->MoveTo(p->cityX, p->cityY);
    p->SetCity(this);
    // Made once, and only where the province borders a port sea zone, so placing the city again
    // does not create a second port. The city owns it; the province just receives the pointer.
    if (p->portSeaZone != 0 && !port) {
        port = new CGXPort;
        port->province = province;
        p->SetPortA(port);
    }
    InitFlag();
    SetCitySprite();
}

// Chooses nationality, type, level and action from the owner, the size and the fortress. Every
// setter is guarded by a comparison, so an unchanged sprite is left untouched.
void CGXCity::SetCitySprite()
{
    CProvince* p = GetProvincePtr();
    CGXCountry* owner = p ? p->owner : nullptr;
    if (!owner) {
        // Without an owner, only a sprite still at nationality 12 is given a native look; later
        // calls find another value and stop here.
        if (sprite->nationality != 12)
            return;
        const int native = CGXNativeServer::GetNativeType(location);
        int nationality = 76;
        switch (native) {
        case 0:
        case 1:
            nationality = 65;
            break;
        case 2:
        case 9:
            nationality = 44;
            break;
        case 5:
        case 8:
            nationality = 64;
            break;
        case 6:
        case 7:
            nationality = 62;
            break;
        // This native type changes the sprite's type and level as well, not just the nationality.
        case 4:
            if (sprite->type != 4)
                sprite->SetType(4);
            if (sprite->level != 1)
                sprite->SetLevel(1);
            nationality = 335;
            break;
        default:
            break;
        }
        if (sprite->nationality != nationality)
            sprite->SetNationality(nationality);
        return;
    }
    const int nationality = owner->GetCityNationality();
    if (sprite->nationality != nationality)
        sprite->SetNationality(nationality);
    // Colonies of these two nationalities use sprite type 4 with two sizes, the larger from colony
    // step 6, and ignore the fortress.
    if (isColony() && (nationality == 12 || nationality == 335)) {
        const int level = colonyLevel >= 6 ? 2 : 1;
        if (sprite->level != level)
            sprite->SetLevel(level);
        if (sprite->type != 4)
            sprite->SetType(4);
        return;
    }
    // City level 3 and up shows the largest size, a smaller city the middle one, and anything
    // under 5000 people the smallest.
    const int level = isCity() ? (cityLevel >= 3 ? 3 : 2) : 1;
    if (sprite->level != level)
        sprite->SetLevel(level);
    if (sprite->type != 3)
        sprite->SetType(3);
    // The fraction is cut off, so level 3.9 counts as 3 and gives action 4. Levels 4 to 6 give 5;
    // no fortress, or a level above 6, gives 3.
    const int fort = static_cast<int>(fortress.level);
    const int action = fort < 1 || fort > 6 ? 3 : (fort <= 3 ? 4 : 5);
    if (sprite->action != action)
        sprite->SetAction(action);
}

void CGXCity::SetDrawData()
{
    SetCitySprite();
    // ParseFields only sets the flag, so this call is what passes it on to the province and the
    // owner, once they are known.
    if (capital == 1)
        SetCapital();
    // Everything below reads siegeCombat, which this test has shown not to be null.
    if (!UnderSiege())
        return;
    // Breaches count 2 and a combat of type 4 counts 1, which gives four distinct fire levels, 0
    // to 3.
    int fire = GetBreaches() > 0 ? 2 : 0;
    if (siegeCombat->type == 4)
        fire += 1;
    // The bar shrinks as the siege value grows: 5 gives (12 - 5) * 100 / 12 = 58 in orange, and 12
    // or more an empty red bar. A negative value shows a full green one.
    int v = siegeCombat->GetSiegeValue();
    if (v < 0) {
        siegeBar->ReDraw(100, kBarGreen);
    } else {
        if (v > 12)
            v = 12;
        const StatusBarColor colour = v <= 1 ? kBarGreen : (v <= 4 ? kBarYellow : (v <= 7 ? kBarOrange : kBarRed));
        siegeBar->ReDraw((12 - v) * 100 / 12, colour);
    }
    if (firePicture->level != fire)
        FirePicture().SetLevel(fire);
}

// Brings the fire animation up to date before handing it out, so code that moves the picture or
// sets its level should come through here.
CUnitSprite& CGXCity::FirePicture()
{
    CProvince::CatchUpAnimation(*firePicture, fireTicksTaken);
    return *firePicture;
}

int CGXCity::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    const uint32_t type = event->GetType();
    // A sprite moves on animation ticks alone.
    if (type == kTickAnimations)
        firePicture->Update(event);
    // Takes over the population and fortress level carried by the event, recalculating in the same
    // order as SetPopulation. The cast rests on the type number alone, so events of this type have
    // to be CGXCityEvent objects.
    if (type == kCityEvent) {
        const auto* d = static_cast<CGXCityEvent*>(event)->GetData();
        population = d->population;
        UpdateLevel();
        if (population > kMaxPopulation)
            population = kMaxPopulation;
        fortress.SetLevel(d->fortressLevel);
    }
    return 0;
}

void CGXCity::ScheduleForOwner(CGXEvent* event, const CDate& date)
{
    // Completions read from a file are rescheduled once, by the host; a
    // province without an owner has nobody to receive them.
    ScheduleGlobalEvent(event, date);
}

// The order of the entries matters, because ParseFields acts on each one as it arrives. The
// location comes before the fortress and the dates, which need the owner to schedule their events.
CLScript* CGXCity::GetScript()
{
    auto* list = new CLSList;
    list->Append(new CLSymbol(TOK_NAME, new CLString(GetName())));
    list->Append(new CLSymbol(TOK_POPULATION, new CLFloat(population)));
    list->Append(new CLSymbol(TOK_LOCATION, new CLInteger(location)));
    for (int i = 0; i < kCityImprovements; ++i)
        if (improvements[i])
            list->Append(new CLSymbol(static_cast<CGXTokenType>(kImprovementWords[i]), new CLBool(true)));
    if (fortress.level > 0.0f || fortress.increase)
        list->Append(new CLSymbol(TOK_FORTRESS, fortress.GetScript()));
    if (capital)
        list->Append(new CLSymbol(TOK_CAPITAL, new CLBool(true)));
    if (facility >= 1 && facility <= kFacilityKinds)
        list->Append(new CLSymbol(TOK_MANUFACTORY,
                                  new CLIdentifier(static_cast<CGXTokenType>(kFacilityWords[facility - 1]))));
    // Has to follow the manufactory entry, since reading that one also overwrites the kind under
    // construction.
    if (facilityUnderConstruction >= 1 && facilityUnderConstruction <= kFacilityKinds)
        list->Append(new CLSymbol(
            TOK_CONSTRUCTION,
            new CLIdentifier(static_cast<CGXTokenType>(kFacilityWords[facilityUnderConstruction - 1]))));
    // Work already done, or due today or earlier, is left out. The kind is written before its date
    // because the date entry schedules the event with the kind read so far.
    if (improvementUnderConstruction >= 0 && improvementUnderConstruction < kCityImprovements &&
        !improvements[improvementUnderConstruction] && improvementDate > Today()) {
        list->Append(new CLSymbol(
            TOK_RUNNING, new CLIdentifier(static_cast<CGXTokenType>(kImprovementWords[improvementUnderConstruction]))));
        list->Append(new CLSymbol(TOK_DATECOMPLETED, improvementDate.GetScript()));
    }
    // A year of 0 or less stands for no date, and the reader applies the same test.
    if (facilityDate.year > 0)
        list->Append(new CLSymbol(TOK_DATE, facilityDate.GetScript()));
    return list;
}

// Reads entries up to the end of the block and returns the parser's last result, or -1 if a nested
// block fails. Unlike a casus belli, an unknown key is reported as an error.
int CGXCity::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        const CToken& value = parser.GetRhs();
        const int key = parser.GetLhs().type;
        switch (key) {
        case TOK_NAME:
            if (value.type == TOK_STRING)
                SetName(value.text);
            break;
        case TOK_POPULATION:
            SetPopulation(ReadFloat(value));
            break;
        case TOK_LEVEL: {
            // Older files give a size class. Values outside the tables are
            // held to their ends: below 1 the smallest colony, 12 to 99 the
            // largest colony entry, 500 and more the largest city entry.
            float L = ReadFloat(value);
            // Written as a negated test so that a value that is not a number is raised to 1 as
            // well.
            if (!(L >= 1.0f))
                L = 1.0f;
            float p;
            if (L < 100.0f) {
                // Level 3.7 becomes index 2, the third entry.
                int k = static_cast<int>(L - 1.0f);
                if (k > 10)
                    k = 10;
                p = kColonyTable[k];
            } else if (L < 500.0f) {
                // Hundreds pick the table entry and the rest interpolates to the next: 250 lies
                // halfway between entries 2 and 3. Since L is under 500, k is at most 4 and k + 1
                // stays at or below the last entry used, 5.
                const float q = L / 100.0f;
                const int k = static_cast<int>(q);
                const float f = q - static_cast<float>(k);
                p = kCityTable[k] + f * (kCityTable[k + 1] - kCityTable[k]);
            } else {
                p = kCityTable[5];
            }
            SetPopulation(p);
            break;
        }
        case TOK_LOCATION:
            if (value.type == TOK_NUMBER) {
                const int id = ScriptTextToInt(value.text);
                if (!CProvince::IsMapProvince(id))
                    parser.ParseError("City : illegal location");
                SetInProvince(id);
            }
            break;
        case TOK_SHIPYARD:
        case TOK_BARRACK:
        case TOK_BAILIFF:
        case TOK_CITYRIGHTS:
        case TOK_COURTHOUSE:
            // The case labels are exactly the words of kImprovementWords, so the lookup cannot
            // return -1 here.
            if (value.type == TOK_YES)
                improvements[ImprovementOfWord(key)] = 1;
            break;
        case TOK_CAPITAL:
            if (value.type == TOK_YES)
                capital = 1;
            break;
        case TOK_MANUFACTORY:
        case TOK_CONSTRUCTION: {
            const int kind = FacilityOfWord(value.type);
            if (kind == 0)
                parser.ParseError("City : Unknow manufactury type");
            // A finished manufactory sets both fields, leaving them as FinishBuildFacility does. A
            // construction entry changes only the second.
            if (key == TOK_MANUFACTORY)
                facility = kind;
            facilityUnderConstruction = kind;
            SetManufacturySprite();
            break;
        }
        case TOK_RUNNING: {
            const int i = ImprovementOfWord(value.type);
            if (i < 0)
                parser.ParseError("City : Unknow constructing improvement type");
            improvementUnderConstruction = i;
            break;
        }
        case TOK_FORTRESS:
            if (value.type != TOK_LBRACE)
                parser.ParseError("no left curly");
            if (fortress.ParseFields(parser) == -1)
                return -1;
            // Only the host schedules the pending expansion, and only if the location has been
            // read and the province has an owner.
            if (fortress.increase && CGXGame::IsHost()) {
                if (CProvince* p = GetProvincePtr(); p && p->owner) {
                    auto* e = new CGXExpandFortressEvent(_CGXEVT_EXPAND_FORTRESS_, p->owner->GetID());
                    e->GetData()->province = location;
                    e->GetData()->construction = NOID;
                    e->GetData()->country = p->owner->GetCountryID();
                    ScheduleForOwner(e, fortress.increaseDate);
                }
            }
            break;
        case TOK_DATECOMPLETED:
        case TOK_DATE: {
            if (value.type != TOK_LBRACE)
                parser.ParseError("No left curly");
            // Both date keys share the reading and the checks; the key decides which field is
            // filled and which event follows.
            CDate& d = key == TOK_DATE ? facilityDate : improvementDate;
            if (d.ParseFields(parser) == -1)
                return -1;
            CProvince* p = GetProvincePtr();
            if (d.year <= 0 || !CGXGame::IsHost() || !p || !p->owner)
                break;
            if (key == TOK_DATECOMPLETED) {
                auto* e = new CGXImprovementEvent(_CGXEVT_FINISH_BUILD_IMPROVEMENT_, p->owner->GetID());
                e->GetData()->province = location;
                // Uses the improvement named by the running entry, which therefore has to come
                // earlier in the block.
                e->GetData()->improvement = improvementUnderConstruction;
                e->GetData()->construction = NOID;
                e->GetData()->country = p->owner->GetCountryID();
                ScheduleForOwner(e, d);
            } else {
                auto* e = new CGXProvEvent(_CGXEVT_BUILD_FACILITY_, p->owner->GetID());
                // The event is given just the province; the kind being built stays in
                // facilityUnderConstruction.
                e->GetData()->province = location;
                ScheduleForOwner(e, d);
            }
            break;
        }
        default:
            parser.ParseError("City : Unexpected Field");
        }
    }
    // Done after the loop because the name and the location may come in either order; a city left
    // without a name takes the one stored in its province.
    if ((!GetName() || !*GetName()) && GetProvincePtr() && GetProvincePtr()->cityName)
        SetName(GetProvincePtr()->cityName);
    return r;
}
