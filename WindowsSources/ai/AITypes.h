// The numbered kinds of the computer players. Notification, plan and
// resource numbers are separate counts that happen to share small values:
// each has its own enum, so one is never passed for another.
#pragma once

#include <cstdint>

// The kinds of world change the router tells of, one subscriber list each.
enum CAINotificationType : int32_t {
    AI_NOTIFY_ARMY_MOVED = 0,
    AI_NOTIFY_FLEET_MOVED = 1,
    AI_NOTIFY_ARMY_STOPPED = 2,
    AI_NOTIFY_FLEET_STOPPED = 3,
    AI_NOTIFY_ARMY_CREATED = 4,
    AI_NOTIFY_FLEET_CREATED = 5,
    AI_NOTIFY_ARMY_DELETED = 6,
    AI_NOTIFY_FLEET_DELETED = 7,
    AI_NOTIFY_ARMY_CONSTRUCTION_CANCELLED = 8,
    AI_NOTIFY_FLEET_CONSTRUCTION_CANCELLED = 9,
    AI_NOTIFY_ARMY_IN_COMBAT = 10,
    AI_NOTIFY_FLEET_IN_COMBAT = 11,
    AI_NOTIFY_ARMY_FINISHED_COMBAT = 12,
    AI_NOTIFY_FLEET_FINISHED_COMBAT = 13,
    AI_NOTIFY_BATTLE_RESULT = 14,
    AI_NOTIFY_BLOCKADE = 15,
    AI_NOTIFY_PROVINCE_DISCOVERED = 16,
    AI_NOTIFY_TRADE_REFUSAL = 17,
    AI_NOTIFY_PEACE = 18,
    AI_NOTIFY_WAR = 19,
    AI_NOTIFY_UNUSED_20 = 20,
    AI_NOTIFY_PROVINCE_CONTROLLER_CHANGED = 21,
    AI_NOTIFY_PROVINCE_OWNER_CHANGED = 22,
    AI_NOTIFY_COLONIAL_ACTION = 23,
    AI_NOTIFY_MERCHANT_PLACEMENT = 24,
    AI_NOTIFY_RELIGION_CHANGED = 25,
    AI_NOTIFY_SIEGE_OCCURRED = 26,
    AI_NOTIFY_REVOLT_OCCURRED = 27,
    AI_NOTIFY_CB_RECIEVED = 28,
    AI_NOTIFY_JOIN_ALLIANCE = 29,
    AI_NOTIFY_LEFT_ALLIANCE = 30,
    AI_NOTIFY_ROYAL_MARRIAGE = 31,
    AI_NOTIFY_ROYAL_MARRIAGE_CANCELLED = 32,
    AI_NOTIFY_VASSALIZATION = 33,
    AI_NOTIFY_VASSALIZATION_CANCELLED = 34,
    AI_NOTIFY_LEADER_ARRIVED = 35,
    // Sent when an army boards a fleet; no list has this number, so it
    // reaches nobody.
    AI_NOTIFY_ARMY_BOARDED = 37,
};
inline constexpr int kAINotificationCount = 36;

// The kinds of resource a plan asks its king for.
enum AIResourceType : int32_t {
    AI_RESOURCE_MONEY = 0,
    AI_RESOURCE_MANPOWER = 1,
    AI_RESOURCE_COLONISTS = 2,
    AI_RESOURCE_DIPLOMATS = 3,
    AI_RESOURCE_MERCHANTS = 4,
    AI_RESOURCE_ARMY = 5,
    AI_RESOURCE_FLEET = 6,
    AI_RESOURCE_BARRACK = 7,
    AI_RESOURCE_PORT = 8,
};
inline constexpr int kAIResourceCount = 9;

// The plan kinds every plan answers with GetPlanType; their names for the
// computer player's log are the table of PlanTypeName. The names of 41 to 49
// stand in the table's own order, which is not that of the classes.
enum CAIPlanType : int32_t {
    AI_PLAN_GATHERARMIES = 0,
    AI_PLAN_GATHERFLEETS = 1,
    AI_PLAN_LANDATTACK = 2,
    AI_PLAN_NAVALATTACK = 3,
    AI_PLAN_MOVEARMY = 4,
    AI_PLAN_MOVEFLEET = 5,
    AI_PLAN_TRANSPORT = 6,
    AI_PLAN_BUILDARMY = 7,
    AI_PLAN_BUILDFLEET = 8,
    AI_PLAN_LANDCOMBAT = 9,
    AI_PLAN_NAVALCOMBAT = 10,
    AI_PLAN_CONQUER = 11,
    AI_PLAN_DEFEND = 12,
    AI_PLAN_NAVALDEFEND = 13,
    AI_PLAN_BREAKBLOCKADE = 14,
    AI_PLAN_BLOCKADE = 15,
    AI_PLAN_INVASION = 16,
    AI_PLAN_GARRISON = 17,
    AI_PLAN_BOOST_STABILITY = 18,
    AI_PLAN_BOOST_TRADE = 19,
    AI_PLAN_BOOST_PRODUCTION = 20,
    AI_PLAN_BOOST_LANDTECH = 21,
    AI_PLAN_BOOST_NAVALTECH = 22,
    AI_PLAN_SEND_COLONIST = 23,
    AI_PLAN_SEND_MERCHANT = 24,
    AI_PLAN_SEND_TRADER = 25,
    AI_PLAN_BUILD_MANUFACTORY = 26,
    AI_PLAN_DECLARE_WAR = 27,
    // --- diplomatic plans (the foreign minister's); named by their class:
    // from 41 to 49 the plan-name table runs in another order ---
    AI_PLAN_OFFER_ROYAL_MARRIAGE = 28,
    AI_PLAN_OFFER_VASSALIZATION = 29,
    AI_PLAN_CANCEL_ROYAL_MARRIAGE = 30,
    AI_PLAN_CANCEL_VASSALIZATION = 31,
    AI_PLAN_OFFER_ANNEXATION = 32,
    AI_PLAN_EXCHANGE_DISCOVERIES = 33,
    AI_PLAN_REFUSE_TRADE = 34,
    AI_PLAN_ALLOW_TRADE = 35,
    AI_PLAN_ASK_FOR_LOAN = 36,
    AI_PLAN_ASK_REFUSE_TRADE = 37,
    AI_PLAN_ASK_OFFER_PEACE = 38,
    AI_PLAN_ASK_LEAVE_NATION = 39,
    AI_PLAN_ASK_DECLARE_WAR = 40,
    AI_PLAN_LEAVE_ALLIANCE = 41,
    AI_PLAN_BAN_ALLIANCE = 42,
    AI_PLAN_ASK_LEAVE_AREA = 43,
    AI_PLAN_ASK_HOLD_AREA = 44,
    AI_PLAN_SEND_ECONOMIC_AID = 45,
    AI_PLAN_OFFER_PEACE = 46,
    AI_PLAN_INVITE_ALLIANCE = 47,
    AI_PLAN_ASK_TO_JOIN_ALLIANCE = 48,
    AI_PLAN_OFFER_ALLIANCE = 49,
    // --- end of the diplomatic plans ---
    AI_PLAN_EXPLORE_SEAZONE = 50,
    AI_PLAN_EXPLORE_PROVINCE = 51,
    AI_PLAN_GENOCIDE = 52,
    // building plans (the architect's)
    AI_PLAN_BUILD_BAILIFF = 53,
    AI_PLAN_BUILD_CITYRIGHTS = 54,
    AI_PLAN_BUILD_COURTHOUSE = 55,
    AI_PLAN_BUILD_FORTRESS = 56,
    AI_PLAN_BUILD_BARRACK = 57,
    AI_PLAN_BUILD_SHIPYARD = 58,
    // end of building plans
    AI_PLAN_MISSIONARY = 59,
    // --- diplomatic plans, second block ---
    AI_PLAN_INSULT = 60,
    AI_PLAN_CLAIM_THRONE = 61,
    AI_PLAN_OFFER_TRADE_AGREEMENT = 62,
    AI_PLAN_CANCEL_TRADE_AGREEMENT = 63,
    AI_PLAN_DEMAND_MILITARY_ACCESS = 64,
    AI_PLAN_REVOKE_MILITARY_ACCESS = 65,
    AI_PLAN_CANCEL_MILITARY_ACCESS = 66,
    AI_PLAN_GUARANTEE = 67,
    // --- end of the second block ---
    AI_PLAN_WARNING = 68,
};
inline constexpr int kAIPlanTypeCount = 69;

// --- generals and admirals: the kinds of plan a military minister
// evaluates, the index of its spare plans.
enum AIConsiderType : int32_t {
    AI_CONSIDER_LANDATTACK = 0,
    AI_CONSIDER_CONQUER = 1,
    AI_CONSIDER_DEFEND = 2,
    AI_CONSIDER_INVASION = 3,
    AI_CONSIDER_BREAKBLOCKADE = 4,
    AI_CONSIDER_BLOCKADE = 5,
    AI_CONSIDER_NAVALATTACK = 6,
};
inline constexpr int kAIConsiderCount = 7;
// --- end of generals and admirals

// The name of a plan type, "_CAI_PLAN_UNDEFINED_" outside 0 to 68.
const char* PlanTypeName(int type);

// --- ambassador: why a computer country is at war with another ------------
enum AIReason : int32_t {
    AI_REASON_NONE = 0,
    // a member of the attacking side, or a defender that does not lead
    AI_REASON_ALLY = 1,
    AI_REASON_DEFENCE = 2,  // leading the defence
    // war declared on a country of the personality's "combat" list, or on a
    // human-played country with a very high bad-boy value
    AI_REASON_COMBAT = 3,
    AI_REASON_ENEMY = 4,  // war declared on any other chosen enemy
};
