/*
 * Builds the column and index layouts of the three order data files. Each function holds its
 * layout in a local static, built on the first call and shared by later ones, so the returned
 * reference stays valid for the whole run and its address can be kept: the order list passes the
 * address of the first layout to be told of file changes.
 */
#include "orders/arquivos.h"

namespace cavoro::arq {

// The row is found by its code or by d1, the two indexed columns.
const FileLayout& cavoro70x() {
    static const FileLayout f{"cavoro70x.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"CD", Kind::Code},
             {"d1", Kind::Date},
             {"d2", Kind::Date},
             {"d3", Kind::Date},
             {"OO1", Kind::Text},
             {"OO2", Kind::Text},
             {"OO3", Kind::Text},
             {"OO4", Kind::Text},
             {"OO5", Kind::Text},
             {"OO6", Kind::Text},
             {"OO7", Kind::Text},
             {"OO8", Kind::Text},
             {"OO9", Kind::Text},
             {"OO10", Kind::Text},
             {"OO11", Kind::Text},
             {"OO12", Kind::Text},
             {"OO13", Kind::Text},
             {"OO14", Kind::Text},
             {"OO15", Kind::Text},
             {"OO16", Kind::Text},
             {"OO17", Kind::Memo},
             {"V1", Kind::Text},
             {"V2", Kind::Text},
             {"V3", Kind::Text},
             {"V4", Kind::Text}},
            .indexes = {{"CD"}, {"d1"}}}}};
    return f;
}

// The sum porCodigo takes A3 as its key and adds up A1, and the second index pairs the same two
// columns in that order. Changing one without the other parts the sum from its index.
const FileLayout& cavoro74() {
    static const FileLayout f{"cavoro74.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"CD", Kind::Code},
             {"data", Kind::Date},
             {"cliente", Kind::Text},
             {"OBRA", Kind::Text},
             {"A1", Kind::Text},
             {"A2", Kind::Text},
             {"A3", Kind::Code},
             {"A4", Kind::Text},
             {"V1", Kind::Text},
             {"V2", Kind::Text}},
            .indexes = {{"CD"}, {"A3", "A1"}, {"cliente_k"}},
            // The quantity ordered per product code: the stock rule's term of every product.
            .somas = {{"porCodigo", "%1.\"A3\"", "A1"}}}}};
    return f;
}

// CD is the single index here, so a lookup by client or date has none to use.
const FileLayout& cavoro75() {
    static const FileLayout f{"cavoro75.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"CD", Kind::Code},
             {"cliente", Kind::Text},
             {"OBRA", Kind::Text},
             {"data", Kind::Date},
             {"v1", Kind::Text},
             {"A1", Kind::Text},
             {"A2", Kind::Text}},
            .indexes = {{"CD"}}}}};
    return f;
}

}  // namespace cavoro::arq
