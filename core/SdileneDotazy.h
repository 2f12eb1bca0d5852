// The queries that dialogs, overviews and the import share: one of each kind, used by one
// operation at a time (an open QPom1 belongs to someone else).
#pragma once

#include "Databaze.h"

struct TSdileneDotazy {
    TDotaz QLastID;  // identifier read-back
    TDotaz QPom1;    // general-purpose reading
    TDotaz QInsUpd1; // statements that change data or schema
    TDotaz QDelete1; // deletes

    // The identifier handed out last by the generator `Generator` (read without advancing it).
    // Throws EChyba.
    int LastID(const QString& Generator);
    // Closes all four; before the connection closes or the database file is replaced.
    void ZavriVse();
};

// The program's one set of shared queries.
TSdileneDotazy& Dotazy();
