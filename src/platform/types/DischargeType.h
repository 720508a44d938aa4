#pragma once

namespace corvalis {

// The discharge types the system seeds and relies on (INT_TIPO_ALTA keys);
// the desk may add others, which carry no rule of their own.
namespace DischargeType {

constexpr int TransferToEmergencyCare = 12; // cancellation / transfer to emergency care
constexpr int TransferToAnotherInstitution = 31;
constexpr int DeathCertifiedByPhysician = 41;
constexpr int DeathCertifiedByCoroner = 42; // IML
constexpr int DeathCertifiedByDeathService = 43; // SVO

constexpr bool isDeath(int type)
{
    return type >= DeathCertifiedByPhysician && type <= DeathCertifiedByDeathService;
}

} // namespace DischargeType

} // namespace corvalis
