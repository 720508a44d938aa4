#pragma once

#include "BedStatus.h"
#include "ConfigStore.h"
#include "DataAccess.h"
#include "KeyGenerator.h"
#include "MedicalRecordNumbers.h"
#include "RegisterQueries.h"
#include "SystemLog.h"

namespace corvalis {

class Connection;

// The helpers every screen and operation builds on, bound to one connection
// and the connected user.
struct BaseServices
{
    BaseServices(Connection &connection, int userCode);

    Connection &connection;
    DataAccess sql;
    KeyGenerator keys;
    SystemLog log;
    ConfigStore config;
    MedicalRecordNumbers prontuarios;
    BedStatus leitos;
    RegisterQueries cadastros;
};

} // namespace corvalis
