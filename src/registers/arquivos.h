#pragma once
// Register files of people: clients and suppliers.
// Each function gives the layout of one data file; open it with Db::open(arq::cavoroNN()).
#include "common/db.h"

namespace cavoro::arq {

// cavoro2.Mdb, the clients: cd, A1..A17 (name, trade name, phones, e-mail, address, CEP,
// reference point, CNPJ 99.999.999/9999-99, CPF 999.999.999-99, notes, area codes), d and m (day
// and month of birth, two digits), TB (price table) and data (registration date).
const FileLayout& cavoro2();
// cavoro3.Mdb, the suppliers: cd and A1..A17 with the clients' meanings.
const FileLayout& cavoro3();

}  // namespace cavoro::arq
