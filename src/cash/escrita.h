#pragma once
// A write that a caller may want to make part of its own save: the posting units take an open
// data file and write inside the transaction the caller holds on it, or, when the caller holds
// none, inside one of their own that they commit themselves. So a sale's save can keep every
// file's transaction open until all its writes have succeeded and then commit them in its order.
#include "common/db.h"

#include <optional>

namespace cavoro {

class Escrita {
public:
    explicit Escrita(Db& db);
    // Commits the transaction this write opened; a caller's transaction is left to the caller.
    void commit();
    // Whether this write opened the transaction itself.
    bool propria() const { return tx_.has_value(); }

    Escrita(const Escrita&) = delete;
    Escrita& operator=(const Escrita&) = delete;

private:
    std::optional<Transaction> tx_;
};

// Whether a transaction is open on the file.
bool emTransacao(const Db& db);

}  // namespace cavoro
