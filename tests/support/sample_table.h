#pragma once
// A fresh database file with one table T (ID, NAME, PRICE) of n rows, adopted by the database
// component Data_Base as the host's connection would be.
#include "scratch_database.h"

class SampleTable : public ScratchDatabase {
public:
    explicit SampleTable(int rows);
};
